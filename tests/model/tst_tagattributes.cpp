// SPDX-License-Identifier: GPL-3.0-or-later
#include "TagAttributes.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_TagAttributes : public QObject
{
    Q_OBJECT

private slots:
    void attributes_readAsBrowsersDo_data();
    void attributes_readAsBrowsersDo();
};

void tst_TagAttributes::attributes_readAsBrowsersDo_data()
{
    QTest::addColumn<QString>("tag");
    // name=value pairs as read, "name" alone for an attribute without a value; then "|end"
    // when the text ended inside the tag, "|>" when the tag was closed.
    QTest::addColumn<QString>("expected");
    QTest::newRow("nominal: quoted, unquoted, upper case")
        << u"<body BgColor=\"navy\" text=white>"_s << u"bgcolor=navy text=white |>"_s;
    QTest::newRow("either quote, '>' and spaces inside")
        << u"<meta content='a > b' x=\"1 2\">"_s << u"content=a > b x=1 2 |>"_s;
    QTest::newRow("no value, then '/' between attributes")
        << u"<p hidden/a=1 / b = 2>"_s << u"hidden a=1 b=2 |>"_s;
    QTest::newRow("edge: empty value right before '>'") << u"<body bgcolor=>"_s << u"bgcolor= |>"_s;
    QTest::newRow("edge: empty quoted value") << u"<body bgcolor=\"\">"_s << u"bgcolor= |>"_s;
    QTest::newRow("edge: '=' that starts a name is part of it") << u"<body =a=1>"_s << u"=a=1 |>"_s;
    QTest::newRow("robustness: quote never closed") << u"<body bgcolor=\"navy>"_s << u"|end"_s;
    QTest::newRow("robustness: text ends in a value") << u"<body bgcolor=navy"_s << u"|end"_s;
    QTest::newRow("robustness: text ends in a name") << u"<body bgcolor"_s << u"|end"_s;
}

void tst_TagAttributes::attributes_readAsBrowsersDo()
{
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    TagAttributes scanner(tag, tag.indexOf(u' ') < 0 ? tag.size() : tag.indexOf(u' '));
    QStringList read;
    while (const std::optional<TagAttributes::Attribute> attribute = scanner.next()) {
        read << (attribute->hasValue() ? attribute->name + u"="_s + attribute->value(tag).toString()
                                       : attribute->name);
    }
    QString text = read.join(u' ');
    text += (text.isEmpty() ? u""_s : u" "_s) + (scanner.atEnd() ? u"|end"_s : u"|>"_s);
    QCOMPARE(text, expected);
    if (!scanner.atEnd())
        QCOMPARE(tag.at(scanner.position()), u'>');
}

QTEST_GUILESS_MAIN(tst_TagAttributes)
#include "tst_tagattributes.moc"
