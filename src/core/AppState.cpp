/*
 * Defines the global AppState, whose DatabaseName BindRecordSource passes to cursors.
 */
#include "AppState.h"

AppStateRecord AppState;
