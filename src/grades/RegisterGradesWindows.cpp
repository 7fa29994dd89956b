/*
 * Registers a factory with Windows for each of five windows, under the name of its class; a window
 * is built when its factory is called, not here, and each call makes a new one.
 */
#include "RegisterGradesWindows.h"

#include "BangDiem.h"
#include "Frm_PhongMay.h"
#include "Frm_TL.h"
#include "Frm_ThongKeLieu.h"
#include "FrmNhap_HS.h"
#include "Windows.h"

void RegisterGradesWindows()
{
    Windows::registerFactory(QStringLiteral("BangDiem"), [] { return new BangDiem; });
    Windows::registerFactory(QStringLiteral("Frm_TL"), [] { return new Frm_TL; });
    Windows::registerFactory(QStringLiteral("Frm_PhongMay"), [] { return new Frm_PhongMay; });
    Windows::registerFactory(QStringLiteral("Frm_ThongKeLieu"), [] { return new Frm_ThongKeLieu; });
    Windows::registerFactory(QStringLiteral("FrmNhap_HS"), [] { return new FrmNhap_HS; });
}
