// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <QtGlobal>

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

// The program's five windows, created once in a fixed order (the designer window first) and
// kept until the program ends, with the commands that open one window from another.
class WindowSet
{
    Q_DISABLE_COPY_MOVE(WindowSet)

public:
    WindowSet();
    ~WindowSet();

    TForm1 &designer() { return *m_form1; }
    TForm2 &partsReference() { return *m_form2; }
    TForm3 &codeViewer() { return *m_form3; }
    TForm4 &editor() { return *m_form4; }
    TForm5 &about() { return *m_form5; }

    // Shows the designer window; the others open from it.
    void show();

private:
    // In creation order. The dialogs are children of the designer window, so members going in
    // reverse order release each child before its parent.
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<TForm4> m_form4;
    std::unique_ptr<TForm5> m_form5;
};
