// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSet.h"

#include "HeadCodePane.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"

WindowSet::WindowSet()
    : m_form1(std::make_unique<TForm1>())
    , m_form2(std::make_unique<TForm2>(m_form1.get()))
    , m_form3(std::make_unique<TForm3>(m_form1->document(), m_form1.get()))
    // The editor opens over the viewer but is a child of the designer window: a web view
    // inside a child window must not make Qt rebuild the viewer's native window, which then
    // crashes when the viewer is shown again.
    , m_form4(std::make_unique<TForm4>(m_form1.get()))
    , m_form5(std::make_unique<TForm5>(m_form1.get()))
{
    QObject::connect(m_form1.get(), &TForm1::viewCodeRequested, m_form3.get(), &TForm3::exec);
    QObject::connect(m_form1.get(), &TForm1::aboutRequested, m_form5.get(), &TForm5::exec);
    QObject::connect(
        m_form1.get(), &TForm1::partsReferenceRequested, m_form2.get(), &TForm2::showReference);
    QObject::connect(m_form3.get(), &TForm3::editorRequested, m_form4.get(), [this] {
        m_form4->execOver(*m_form3,
            { m_form3->headCodePane().paneLines(), m_form3->bodyAttributeText(),
                m_form3->modernCodeText() });
    });
    m_form3->setModernCodeSource([form1 = m_form1.get()] { return form1->session().modernCode(); });
}

WindowSet::~WindowSet() = default;

void WindowSet::show()
{
    m_form1->show();
}
