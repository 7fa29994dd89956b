#pragma once

// Makes this subsystem's windows reachable by name through the window registry.
void RegisterStudyWindows();
