// SPDX-License-Identifier: GPL-3.0-or-later
#include "TJvColorDialog.h"

#include "QtColors.h"

using namespace Qt::StringLiterals;

// Runs Qt's colour dialog from a remembered colour, which a run replaces only on OK, while an
// optional callback hears the colours passed on the way.
TJvColorDialog::TJvColorDialog(QWidget *parent)
    : QColorDialog(parent)
{
    // The platform dialog cannot be driven by the program or by tests; Qt's own can.
    setOption(QColorDialog::DontUseNativeDialog);
    setObjectName(u"JvColorDialog"_s);
}

bool TJvColorDialog::execute(const std::function<void(TColor)> &follow)
{
    // Set before the connection exists, so this call never reaches follow, which gets the opening
    // colour once, directly, below.
    setCurrentColor(toQColor(m_color));
    QMetaObject::Connection following;
    if (follow) {
        follow(m_color);
        following = connect(this, &QColorDialog::currentColorChanged, this,
            [follow](const QColor &color) { follow(fromQColor(color)); });
    }
    const bool accepted = exec() == QDialog::Accepted;
    // This object can run again; a connection left in place would make the next run call this
    // follower too.
    disconnect(following);
    if (!accepted)
        return false;
    m_color = fromQColor(selectedColor());
    return true;
}

void TJvColorDialog::resetCustomColors()
{
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
}
