#pragma once
// A prompter for tests: records every message and question, answers questions from a queue and
// fails the test on a question nobody expected.
#include "core/uPrompter.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>

class TScriptedPrompter : public TPrompter {
public:
    struct Record {
        QString Kind;   // "message", "question", "input", "open", "save", "directory", "color", "font"
        QString Text;
        int Buttons = 0;
    };

    // Queue answers: a TModalResult for MessageDlg, a QString (or invalid QVariant = cancel) for
    // InputQuery, a QStringList for OpenFiles, a QString for SaveFile/SelectDirectory, a number
    // 0xRRGGBB for ChooseColor, a QVariantMap with the fields of TFontChoice for ChooseFont (an
    // invalid QVariant cancels any of them).
    void Answer(const QVariant &answer) { m_answers.push_back(answer); }
    void AnswerQuestion(int modalResult) { m_answers.push_back(modalResult); }

    const QVector<Record> &Records() const { return m_records; }
    QStringList Messages() const;  // texts of ShowMessage and of MessageDlg without a question
    QStringList Questions() const; // texts of confirmations
    QStringList AllTexts() const;
    void Clear() { m_records.clear(); }
    int PendingAnswers() const { return int(m_answers.size()); }

    void ShowMessage(const QString &text) override;
    int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QStringList OpenFiles(TFileDialogOptions &options) override;
    QString SaveFile(TFileDialogOptions &options) override;
    QString SelectDirectory(const QString &caption, const QString &initialDir) override;
    bool ChooseColor(const QString &caption, quint32 &rgb) override;
    bool ChooseFont(const QString &caption, TFontChoice &font) override;

private:
    QVariant next(const QString &what);
    QVector<Record> m_records;
    std::deque<QVariant> m_answers;
};

// Installs a scripted prompter for the lifetime of the object and restores the previous one.
class TPrompterScope {
public:
    TPrompterScope();
    ~TPrompterScope();
    TScriptedPrompter &operator*() { return *m_prompter; }
    TScriptedPrompter *operator->() { return m_prompter; }

private:
    TScriptedPrompter *m_prompter;
    std::unique_ptr<TPrompter> m_previous;
};
