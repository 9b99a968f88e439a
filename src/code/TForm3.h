// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QDialog>
#include <QList>

class DownLeftArrow;
class HeadCodePane;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class StyleDocument;
class TJvAppearingLabel;

// The source code viewer: the current head code and body attribute inside a sketch of an HTML
// page, each with a button that copies it. Edits made here stay here; the internal editor reads
// them when it opens.
class TForm3 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm3)

public:
    explicit TForm3(StyleDocument &document, QWidget *parent = nullptr);

    QString headCodeText() const;
    QString bodyAttributeText() const;

    // The code for today's browsers beside the classic code, asked for on every show; an
    // empty text means there is none for these settings.
    void setModernCodeSource(std::function<QString()> source);
    QString modernCodeText() const;
    HeadCodePane &modernCodePane() { return *m_modernPane; }
    QPushButton &copyModernButton() { return *m_copyModernButton; }
    QPushButton &copyCssButton() { return *m_copyCssButton; }
    QPushButton &saveFilesButton() { return *m_saveFilesButton; }
    // "Copy CSS": the style sheet alone, for a site's own style sheet.
    void copyModernCss();
    // "Save as files...": the style sheet, and an effect's script beside it.
    void saveModernFiles();
    // Tests answer for the save dialog: the chosen .css path, or empty for cancel.
    void setSavePathAsker(std::function<QString()> asker) { m_askSavePath = std::move(asker); }
    QTabWidget &codeTabs() { return *m_codeTabs; }
    void copyModernCode();

    // Which browsers each kind of code works in, in plain words.
    static QString classicEnginesText();
    static QString modernEnginesText();

    HeadCodePane &headCodePane() { return *m_headPane; }
    QLineEdit &bodyAttributeField() { return *m_bodyField; }
    QPushButton &copyHeadButton() { return *m_copyHeadButton; }
    QPushButton &copyBodyButton() { return *m_copyBodyButton; }
    QPushButton &openEditorButton() { return *m_openEditorButton; }
    QPushButton &closeButton() { return *m_closeButton; }
    // The part of the window that belongs to the body attribute; disabled while it is empty.
    QList<QWidget *> bodyPart() const;
    QList<TJvAppearingLabel *> appearingLabels() const;

    // Clipboard texts: the head code is the pane's lines, each followed by CR LF, the empty
    // first and last line included, so that it matches what the editor inserts.
    void copyHeadCode();
    void copyBodyAttribute();

Q_SIGNALS:
    void editorRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void runShowSequence();
    QWidget *buildModernPage();
    void setBodyPartEnabled(bool enabled);
    void fitBodyFieldColors();

    StyleDocument &m_document;
    HeadCodePane *m_headPane;
    QLineEdit *m_bodyField;
    QFrame *m_bodyStrip;
    QFrame *m_bodyEndStrip;
    TJvAppearingLabel *m_headHint;
    TJvAppearingLabel *m_bodyHint;
    TJvAppearingLabel *m_editorHint;
    DownLeftArrow *m_headArrow;
    DownLeftArrow *m_bodyArrow;
    QPushButton *m_copyHeadButton;
    QPushButton *m_copyBodyButton;
    QPushButton *m_openEditorButton;
    QPushButton *m_closeButton;
    QTabWidget *m_codeTabs;
    HeadCodePane *m_modernPane;
    QPushButton *m_copyModernButton;
    QPushButton *m_copyCssButton;
    QPushButton *m_saveFilesButton;
    std::function<QString()> m_askSavePath;
    std::function<QString()> m_modernSource;
    bool m_hasModernCode = false;
};
