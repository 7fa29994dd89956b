#include "CascadeDelete.h"

#include "FrmMain.h"

void DeleteSelectedNode(FrmMain &)
{
}
