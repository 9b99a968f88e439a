#include "PreviewView.h"

#include "PreviewCompatibilityLayer.h"
#include "PreviewSchemeHandler.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>

PreviewView::PreviewView(QWidget *parent)
    : QWebEngineView(parent)
{
    PreviewSchemeHandler::installOnDefaultProfile();
    // On the profile rather than on this view's page, so that the pages the views are
    // given later take it too.
    PreviewCompatibilityLayer::installOn(QWebEngineProfile::defaultProfile());
    // A place in the window's Tab order of its own; the inner view takes the focus from it.
    setFocusPolicy(Qt::StrongFocus);
}

void PreviewView::warmUp()
{
    if (m_navigationCount == 0)
        load(QUrl(QStringLiteral("about:blank")));
}

void PreviewView::prepareSurface()
{
    // Any use of the page sets it up at once; an empty script loads nothing.
    page()->runJavaScript(QString());
}

void PreviewView::navigate(const QString &filePath)
{
    navigateToUrl(QUrl::fromLocalFile(filePath));
}

void PreviewView::navigateToUrl(const QUrl &url)
{
    QUrl target = url;
    if (target.isLocalFile())
        target.setScheme(QString::fromLatin1(PreviewSchemeHandler::schemeName));
    ++m_navigationCount;
    Q_EMIT navigationRequested(target);
    load(target);
}

QWidget *PreviewView::focusTarget() const
{
    const QList<QWidget *> inner = findChildren<QWidget *>();
    for (QWidget *widget : inner) {
        if (widget->focusPolicy() & Qt::TabFocus)
            return widget;
    }
    return const_cast<PreviewView *>(this);
}

bool PreviewView::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        if (auto *inner = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child())) {
            inner->installEventFilter(this);
            // A screen reader names the inner view, which has the focus, as this one.
            inner->setAccessibleName(accessibleName());
            // Announced once the inner view is set up.
            QMetaObject::invokeMethod(this, &PreviewView::focusTargetChanged, Qt::QueuedConnection);
        }
    }
    return QWebEngineView::event(event);
}

bool PreviewView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (plain && tab) {
            if (event->type() == QEvent::KeyPress) {
                const bool forward
                    = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                QWidget::focusNextPrevChild(forward);
            }
            event->accept();
            return true;
        }
    }
    return QWebEngineView::eventFilter(watched, event);
}
