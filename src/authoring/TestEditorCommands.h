#pragma once

// Makes the test editor reachable by name and hooks it to the workspace: the
// button SSC_Open3 opens it, the kind options Opt_KT1, Opt_KT3 and Opt_KT4
// choose its panel, and the editor in turn enables and selects those options.
void RegisterTestEditorCommands();
