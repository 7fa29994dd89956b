/*
 * Maps a kind of test to its first picture slot, and a slot number to the AppState string holding
 * its path; both switches must agree on the numbering.
 */
#include "TestPictureSlots.h"

#include "AppError.h"
#include "AppState.h"

int FirstPictureSlot(TestKind kind)
{
    switch (kind) {
    case TestKind::Match34:
        return 2;
    case TestKind::Match45:
        return 5;
    case TestKind::Choose:
        break;
    }
    return 1;
}

// The result is a reference, so assigning to it changes the AppState field itself.
QString &HeldPicturePath(int slot)
{
    switch (slot) {
    case 1:
        return AppState.ChoosePicturePath;
    case 2:
        return AppState.Match34PicturePath1;
    case 3:
        return AppState.Match34PicturePath2;
    case 4:
        return AppState.Match34PicturePath3;
    case 5:
        return AppState.Match45PicturePath1;
    case 6:
        return AppState.Match45PicturePath2;
    case 7:
        return AppState.Match45PicturePath3;
    case 8:
        return AppState.Match45PicturePath4;
    default:
        throw AppError(ErrorNumber::Overflow, QStringLiteral("Không có ô hình số %1").arg(slot));
    }
}
