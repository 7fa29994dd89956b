#pragma once

// Hides the hover captions of the workspace's toolbars (Label6 of the study
// toolbar, and Label7 of the authoring one when `both`), as the pointer moving
// over a study window does.
void HideWorkspaceCaptions(bool both);
