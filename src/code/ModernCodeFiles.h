#pragma once

#include "ModernScrollbarCode.h"

#include <QString>
#include <QStringList>

// Saves the modern code as files for a site: the style sheet under the name the author chose
// and, for an effect, its script beside it under the same name ending in .js. Nothing is left
// half written: each file is replaced whole or not at all.
class ModernCodeFiles
{
public:
    // The script's file for a style sheet's path: "bar.css" gives "bar.js".
    static QString scriptPath(const QString &cssPath);

    // Empty when every file was written; else the reason, naming the file.
    static QString save(const QString &cssPath, const ModernScrollbarCode::Files &files);
};
