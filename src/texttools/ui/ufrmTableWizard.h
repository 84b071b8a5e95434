#pragma once
// "Table Wizard": a modal multi-page wizard that builds the source text of a table (HTML,
// DocBook, text, LaTeX) from an empty grid or from data (the selection, the whole document, a
// file, the project's to-do list, a database result), and remembers every control's value in
// tablewiz.ini between uses.
#include "texttools/uTableWizard.h"
#include "ui/uAncestor.h"

#include <QGroupBox>
#include <QHash>
#include <QVector>

class QAbstractItemModel;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TEnhancedSynEdit;

// A titled group of radio buttons with the index of the chosen item.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &name, const QString &caption, const QStringList &items, int columns, QWidget *parent);
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The chosen item's text, or empty for the first item of a group that starts with "[don't use]".
    QString ChoiceText() const;
    QRadioButton *Button(int index) const;
    int Count() const;

Q_SIGNALS:
    void Changed(int index);

private:
    QButtonGroup *m_group;
    bool m_firstIsDontUse;
};

// What the wizard works on, handed in by the main window.
struct TTableWizardContext {
    QString SelectedText; // empty: nothing selected
    QString WholeText;    // empty: an empty document
    int TabWidth = 2;     // the indent unit
    // The current project's to-do items; null without a project.
    const QVector<TToDoListItem> *ToDoItems = nullptr;
    // The data set of the active database result; null without one.
    QAbstractItemModel *DataSet = nullptr;
};

class TfrmTableWizard : public TfrmAncestor {
    Q_OBJECT
public:
    enum TPage { pgBegin, pgDb1, pgDb2, pgDb3, pgDb4, pgText, pgHtml1, pgHtml2, pgHtml3, pgResult, pgLatex, pgCount };

    // IniFile: where the controls' values are kept (read now, written when the wizard goes).
    TfrmTableWizard(const TTableWizardContext &context, const QString &iniFile, QWidget *owner = nullptr);
    ~TfrmTableWizard() override;

    // Disables the sources without data, shows the wizard modally and returns the result text on
    // Finish, an empty text otherwise.
    QString GetTable();
    // Prepares the sources as GetTable does, without showing the wizard (tests drive it then).
    void PrepareSources();

    // The choices of the controls.
    TTableWizardOptions Options() const;
    int CurrentPage() const;
    void NextPage();
    void PreviousPage();
    QString ResultText() const;

    // The named controls (the INI keys are their names).
    TRadioGroup *rgTableType, *rgDataSource;
    QSpinBox *seNumOfColumns, *seNumOfRows;
    QLineEdit *edtFileName, *edtSeparator;
    QCheckBox *cbTrimData;
    QSpinBox *seHTMLHeadCount, *seHTMLFootCount, *seXMLHeadRowCount, *seXMLFootRowCount;
    QLineEdit *edtHTMLTableCaption, *edtHTMLDefaultValue, *edtLATEXColumns;
    QPlainTextEdit *mmSummary;
    TEnhancedSynEdit *seResult;
    QPushButton *btnHelp, *btnPrevious, *btnNext, *btnCancel;
    QLabel *lblDocumentation;

private:
    // Building the pages (ufrmTableWizardPages.cpp).
    void BuildPages();
    QWidget *BuildBeginPage();
    QWidget *BuildDocBookPages(int page);
    QWidget *BuildTextPage();
    QWidget *BuildHtmlPages(int page);
    QWidget *BuildResultPage();
    QWidget *BuildLatexPage();
    TRadioGroup *Radio(const char *name, const char *caption, const QStringList &items, int columns, QWidget *parent);
    QLineEdit *Edit(const char *name, const QString &text, QWidget *parent, bool labeled = false);
    QSpinBox *Spin(const char *name, int min, int max, int value, QWidget *parent);
    QCheckBox *Check(const char *name, const char *caption, bool checked, QWidget *parent);
    // A "Use this attribute" group: a check box and a number or a text.
    QGroupBox *UseNumber(const char *name, const QString &caption, bool use, int value, QWidget *parent);
    QGroupBox *UseText(const char *name, const QString &caption, bool use, const QString &value, QWidget *parent);

    // Navigation and data.
    bool PageChangeCheck(int from);
    bool GatherSourceData();
    void GoTo(int page);
    void Generate();
    void HeadFootChanged(QSpinBox *changed, QSpinBox *other);
    int OptionalNumber(const char *name, bool &use) const;
    QString OptionalText(const char *name, bool &use) const;

    void LoadValues();
    void SaveValues() const;

    TTableWizardContext m_context;
    QString m_iniFile;
    QStackedWidget *pcWizard = nullptr;
    QHash<QString, QWidget *> m_controls; // every remembered control by name
    QStringList m_sourceLines;
    TCellGrid m_grid;
    bool m_hasData = false;
    bool m_loading = false;
};
