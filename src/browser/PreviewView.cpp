#include "PreviewView.h"

#include "PreviewCompatibilityLayer.h"
#include "PreviewSchemeHandler.h"
#include "PreviewTransition.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QUrlQuery>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

using namespace Qt::StringLiterals;

namespace {

// Applied in a world of its own, invisible to the page's scripts. It changes the page only
// when it is the very load the update was meant for and that load has ended, and only in the
// pieces given: every style element's text and the body's colour attributes. The compatibility
// layer sees the style text change and redraws before the next frame.
const QString updateScript = uR"((function (u) {
    if (location.search !== u.search || document.readyState !== 'complete' || !document.body)
        return false;
    const styles = document.getElementsByTagName('style');
    if (styles.length !== u.styles.length)
        return false;
    for (let i = 0; i < styles.length; ++i) {
        if (styles[i].textContent !== u.styles[i])
            styles[i].textContent = u.styles[i];
    }
    for (const [name, value] of u.body) {
        if (document.body.getAttribute(name) !== value)
            document.body.setAttribute(name, value);
    }
    return true;
})(%1))"_s;

} // namespace

PreviewView::PreviewView(QWidget *parent)
    : QWebEngineView(parent)
{
    PreviewSchemeHandler::installOnDefaultProfile();
    // On the profile rather than on this view's page, so that the pages the views are
    // given later take it too.
    PreviewCompatibilityLayer::installOn(QWebEngineProfile::defaultProfile());
}

void PreviewView::prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The view's frames are composed in software, without OpenGL: a preview is small, and
    // through OpenGL every frame of an animated preview would also compose the whole window
    // around it, which costs several times the preview's own drawing where OpenGL itself runs
    // in software. QT_QUICK_BACKEND still chooses otherwise.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void PreviewView::warmUp()
{
    if (m_navigationCount == 0)
        load(QUrl(QStringLiteral("about:blank")));
}

void PreviewView::navigate(const QString &filePath)
{
    navigateToUrl(QUrl::fromLocalFile(filePath));
}

void PreviewView::navigateToUrl(const QUrl &url)
{
    followPage();
    QUrl target = url;
    if (target.isLocalFile())
        target.setScheme(QString::fromLatin1(PreviewSchemeHandler::schemeName));
    ++m_navigationCount;
    m_fileUrl = target;
    m_shown = false;
    // The number of this load in the address tells its end from the end of an earlier load
    // of the same file; the scheme serves the file whatever the query.
    m_loadUrl = target;
    if (target.scheme() == QLatin1StringView(PreviewSchemeHandler::schemeName)) {
        QUrlQuery query;
        query.addQueryItem(u"load"_s, QString::number(m_navigationCount));
        m_loadUrl.setQuery(query);
    }
    if (page()->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    Q_EMIT navigationRequested(target);
    load(m_loadUrl);
}

void PreviewView::followPage()
{
    if (m_followedPage == page())
        return;
    if (m_followedPage)
        disconnect(m_followedPage, nullptr, this, nullptr);
    m_followedPage = page();
    connect(m_followedPage, &QWebEnginePage::loadingChanged, this, &PreviewView::loadingChanged);
}

void PreviewView::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.url() != m_loadUrl)
        return;
    m_shown = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
}

bool PreviewView::updateInPlace(const QString &filePath, const PreviewUpdate &update)
{
    QUrl fileUrl = QUrl::fromLocalFile(filePath);
    fileUrl.setScheme(QString::fromLatin1(PreviewSchemeHandler::schemeName));
    if (!m_shown || m_followedPage != page() || fileUrl != m_fileUrl
        || page()->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        return false;

    QJsonArray body;
    for (const auto &[name, value] : update.bodyColors)
        body.append(QJsonArray { name, value });
    const QJsonObject pieces { { u"search"_s, u"?"_s + m_loadUrl.query(QUrl::FullyEncoded) },
        { u"styles"_s, QJsonArray::fromStringList(update.styleTexts) }, { u"body"_s, body } };
    const QString script
        = updateScript.arg(QString::fromUtf8(QJsonDocument(pieces).toJson(QJsonDocument::Compact)));

    ++m_inPlaceUpdateCount;
    const QUrl loadUrl = m_loadUrl;
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
        [view = QPointer(this), loadUrl](const QVariant &applied) {
            if (!view)
                return;
            if (applied.toBool()) {
                Q_EMIT view->updatedInPlace();
                return;
            }
            // The page was not the document the update was meant for (its renderer went, or
            // it was navigated away): show the file afresh, unless a newer load is on its way.
            if (view->m_loadUrl == loadUrl)
                view->navigateToUrl(view->m_fileUrl);
        });
    return true;
}

void PreviewView::hideEvent(QHideEvent *event)
{
    QWebEngineView::hideEvent(event);
    updateLifecycle();
}

void PreviewView::showEvent(QShowEvent *event)
{
    QWebEngineView::showEvent(event);
    // Minimising may come as a change of the window's state alone.
    window()->removeEventFilter(this);
    window()->installEventFilter(this);
    updateLifecycle();
}

bool PreviewView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowStateChange)
        updateLifecycle();
    return QWebEngineView::eventFilter(watched, event);
}

void PreviewView::updateLifecycle()
{
    // A preview nobody can see runs nothing: its effect scripts' timers and frames stop until
    // it is shown again.
    const bool seen = isVisible() && !window()->isMinimized();
    const auto wanted
        = seen ? QWebEnginePage::LifecycleState::Active : QWebEnginePage::LifecycleState::Frozen;
    if (page()->lifecycleState() == wanted)
        return;
    if (wanted == QWebEnginePage::LifecycleState::Frozen && page()->isVisible())
        return;
    page()->setLifecycleState(wanted);
}
