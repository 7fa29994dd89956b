#pragma once

#include <QString>

// Pictures are read from the program's folder by file name, so a picture chosen
// anywhere else must be copied there before a row names it: that is what makes a
// frame or a test show the same picture on every computer the program folder is
// copied to.
//
// The path to store for a chosen picture: "" stays ""; a file already in the
// program folder (AppState.AppPath, else the current directory), or a path that
// names no existing file (an older row's path from another computer), is kept as
// it is; any other file is copied into the program folder and the copy's full
// path is returned. A different file of the same name there is never
// overwritten: the user is asked whether to copy under a free name ("hinh_2.bmp");
// answering No copies nothing and keeps the chosen path. An identical file there
// is used as it is. Throws AppError when the copy fails.
QString BringPictureIntoProgramFolder(const QString &chosenPath);

// Whether a picture named by a row or a chooser can be shown: its file exists
// where the path says, or by its file name in the program folder.
bool PictureFileFound(const QString &path);
