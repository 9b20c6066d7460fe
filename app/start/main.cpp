/*
 * Defines the program's entry point, which creates MyApp and runs it.
 */
#include "start/my_app.h"

wxIMPLEMENT_APP(MyApp);
