#pragma once

// Hooks the study toolbar's content, picture and test buttons of the workspace.
void RegisterStudyCommands();
