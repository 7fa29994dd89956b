#pragma once

#include <QIcon>

// The pictures of the workspace's toolbar buttons, drawn by the program. The
// exit and request pictures are the main window's own.
namespace WorkspaceIcons {

enum class Picture {
    Content,
    FramePicture,
    Tests,
    Requests,
    WriteRequest,
    Font,
    Save,
    Cascade,
    TileHorizontal,
    TileVertical,
    ArrangeIcons,
    Exit
};

QIcon icon(Picture picture);

} // namespace WorkspaceIcons
