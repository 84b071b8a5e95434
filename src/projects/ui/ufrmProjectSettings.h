#pragma once
// The project settings dialog: the default directory (none, the project file's folder or one the
// user types or chooses) and the default highlighter of new documents. OK always marks the project
// modified; Cancel changes nothing.
#include "projects/uProject.h"
#include "ui/uAncestor.h"

#include <QList>
#include <QPair>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

// A highlighter the dialog offers: its display name and identifier.
using THighlighterChoice = QPair<QString, int>;

class TfrmProjectSettings : public TfrmAncestor {
    Q_OBJECT
public:
    // Highlighters: the registry's highlighters in order (the list starts with "No highlighter").
    TfrmProjectSettings(const QList<THighlighterChoice> &highlighters, QWidget *parent = nullptr);
    // Shows the dialog for the project; true on OK (the project then holds the dialog's values).
    bool EditProjectSettings(TProject &project);
    // Fills the controls from the project / puts them back into it.
    void Load(const TProject &project);
    void Store(TProject &project) const;
    // Applies the check box's effect on the list.
    void cbDependsOnMainSettingsClick();

    QButtonGroup *rgDefaultDirectory = nullptr;
    QRadioButton *rbNone = nullptr, *rbProjectFile = nullptr, *rbUser = nullptr;
    QLineEdit *edtDirectory = nullptr;
    QToolButton *btnDirectory = nullptr;
    QCheckBox *cbDependsOnMainSettings = nullptr;
    QComboBox *cbHighlighter = nullptr;
};
