#include "NodeEditor.h"

#include "FrmMain.h"

void NewNode(FrmMain &)
{
}

void EditNode(FrmMain &)
{
}
