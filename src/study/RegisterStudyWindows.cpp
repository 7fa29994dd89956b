/*
 * Gives the window registry one factory for each study window, keyed by the class name, and then
 * hooks the toolbar commands. A factory builds its window only when the registry calls it, so
 * registering creates none.
 */
#include "RegisterStudyWindows.h"

#include "Frm_ChonDung1n.h"
#include "Frm_Ghep34.h"
#include "Frm_Ghep45.h"
#include "Frm_HienHinhHoc.h"
#include "Frm_KTMaHS.h"
#include "StudyCommands.h"
#include "Windows.h"

void RegisterStudyWindows()
{
    Windows::registerFactory(QStringLiteral("Frm_ChonDung1n"), [] { return new Frm_ChonDung1n; });
    Windows::registerFactory(QStringLiteral("Frm_Ghep34"), [] { return new Frm_Ghep34; });
    Windows::registerFactory(QStringLiteral("Frm_Ghep45"), [] { return new Frm_Ghep45; });
    Windows::registerFactory(QStringLiteral("Frm_HienHinhHoc"), [] { return new Frm_HienHinhHoc; });
    Windows::registerFactory(QStringLiteral("Frm_KTMaHS"), [] { return new Frm_KTMaHS; });
    RegisterStudyCommands();
}
