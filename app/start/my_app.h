/*
 * Declares the application class whose OnInit builds the main window.
 */
#ifndef KOEVRA_APP_MY_APP_H
#define KOEVRA_APP_MY_APP_H

#include <wx/app.h>

class MyApp : public wxApp
{
public:
    bool OnInit() override;
};

#endif
