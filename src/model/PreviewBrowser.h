#pragma once

#include <QString>

// The browser that shows the preview document; it is only ever told where the file is.
class PreviewBrowser
{
public:
    virtual ~PreviewBrowser() = default;
    virtual void navigate(const QString &filePath) = 0;
};
