// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewSchemeHandler.h"
#include "PreviewView.h"
#include "StyleDocument.h"
#include "ViewRetirement.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The embedded browser shows the characters of the preview files as the editor reads them.
class TestPreviewCharset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contentType_data();
    void contentType();
    void previewFile_showsItsCharacters_data();
    void previewFile_showsItsCharacters();
    void designerPreview_showsNonAscii();
    void namedPipe_failsWithoutBlocking();

private:
    QString bodyText(PreviewView &view);
};

QString TestPreviewCharset::bodyText(PreviewView &view)
{
    QString text = u"(no answer)"_s;
    bool answered = false;
    view.page()->runJavaScript(u"document.body.innerText"_s, [&](const QVariant &value) {
        text = value.toString();
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        return u"(no answer)"_s;
    return text.trimmed();
}

void TestPreviewCharset::contentType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("preview file, utf-8") << u"/x/f_temp.tmp"_s << QByteArray("<p>\xC3\xA9</p>")
                                         << QByteArray("text/html;charset=utf-8");
    QTest::newRow("preview file, windows-1252") << u"/x/tmp.tmp"_s << QByteArray("<p>\xE9</p>")
                                                << QByteArray("text/html;charset=windows-1252");
    QTest::newRow("page declaring another encoding")
        << u"/x/page.htm"_s << QByteArray("<meta charset=koi8-r>\xC1") << QByteArray("text/html");
    QTest::newRow("picture") << u"/x/logo.png"_s << QByteArray("\x89PNG")
                             << QByteArray("image/png");
}

void TestPreviewCharset::contentType()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, type);
    QCOMPARE(PreviewSchemeHandler::contentType(path, bytes), type);
}

void TestPreviewCharset::previewFile_showsItsCharacters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray words = "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x82\xAC";
    QTest::newRow("utf-8 without declaration") << "<html><body>" + words + "</body></html>\r\n";
    QTest::newRow("utf-8 with byte order mark")
        << "\xEF\xBB\xBF<html><meta charset=iso-8859-1><body>" + words + "</body></html>";
    QTest::newRow("windows-1252 without declaration")
        << QByteArray("<html><body>Caf\xE9 \x96 \x93x\x94 \x80</body></html>");
    QTest::newRow("declared latin-1")
        << QByteArray("<html><head><meta charset=\"iso-8859-1\"></head>"
                      "<body>Caf\xE9 \x96 \x93x\x94 \x80</body></html>");
}

void TestPreviewCharset::previewFile_showsItsCharacters()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tmp.tmp"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    PreviewView view;
    const SettledOnExit settled({ &view });
    view.resize(320, 240);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.navigate(path);
    QVERIFY(loaded.wait(20000));
    QVERIFY(loaded.first().first().toBool());
    QCOMPARE(bodyText(view), u"Caf\u00E9 \u2013 \u201Cx\u201D \u20AC"_s);
}

void TestPreviewCharset::designerPreview_showsNonAscii()
{
    QTemporaryDir dir;
    StyleDocument document(dir.path());
    PreviewView view;
    const SettledOnExit settled({ &view });
    view.resize(320, 240);
    view.show();
    document.setPreviewBrowser(&view);
    document.body().setText(u"<body>Caf\u00E9 \u2013 \u201Cx\u201D \u20AC"_s);
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    document.flushPreview();
    QVERIFY(loaded.wait(20000));
    QCOMPARE(bodyText(view), u"Caf\u00E9 \u2013 \u201Cx\u201D \u20AC"_s);
}

void TestPreviewCharset::namedPipe_failsWithoutBlocking()
{
    // Reading a pipe would wait for a writer on the window's own thread.
    QTemporaryDir dir;
    const QString pipe = dir.filePath(u"pipe.tmp"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    PreviewView view;
    const SettledOnExit settled({ &view });
    view.resize(320, 240);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.navigate(pipe);
    QVERIFY(loaded.wait(20000));
    QVERIFY(!loaded.first().first().toBool());
}

QTEST_MAIN(TestPreviewCharset)
#include "tst_previewcharset.moc"
