// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWebEngineScript>

class QWebEngineProfile;

// The script that lets the preview views show pages written for the old engine the generated
// code targets: it draws the scrollbar-*-color properties as a classic 3D scroll bar, makes
// document.all true and redraws the bar when scripts assign style.scrollbarBaseColor and its
// siblings. It runs in the page's main world as each document is created and never enters
// the page's files.
class PreviewCompatibilityLayer
{
public:
    static QString scriptName();
    // The script's text, from the program's resources.
    static QString scriptSource();
    static QWebEngineScript script();

    // Adds the script to the profile's scripts, once.
    static void installOn(QWebEngineProfile *profile);
};
