#pragma once
// The about box ("About Tavlen"): the main page with version, build date and running times, the
// licence, a hidden credits page (Alt+T A V L E N), the mailing lists and the thanks. Links open
// through the desktop; a failure says so. The plug-in page follows the plug-in loader.
#include "about/uAbout.h"

#include <QDialog>
#include <QMap>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// One row of the plug-in page: "description (version: v)" and the module's file.
struct TAboutPluginRow {
    QString Description;
    QString FileName;
    bool HasEnhancedInfo = false;
};

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    enum TPage { MainPage = 0, LicencePage = 1, PluginsPage = 4 };
    explicit TfrmAbout(QWidget *parent = nullptr);

    void ShowPage(int page);
    QTabWidget *Pages() const { return m_pages; }
    bool CreditsShown() const;
    // The value shown beside a label of the main page ("File version:" ...).
    QString MainValue(const QString &label) const;
    // Opens a link; false after the message when the desktop could not. Tests replace the opener.
    bool OpenLink(const QString &url);
    std::function<bool(const QString &)> UrlOpener;

    // The plug-in page: the loaded plug-ins in load order (ManagerExists: plug-ins were loaded).
    // "Enhanced information..." calls EnhancedInfo with the selected row.
    void SetPluginRows(const QVector<TAboutPluginRow> &rows, bool managerExists);
    std::function<void(int)> EnhancedInfo;
    QTreeWidget *PluginList() const { return m_pluginList; }
    QPushButton *EnhancedInfoButton() const { return m_enhancedInfo; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowCredits();
    void HideCredits();
    QWidget *pluginPage();
    void callEnhancedInfo();
    QTabWidget *m_pages = nullptr;
    QTreeWidget *m_pluginList = nullptr;
    QPushButton *m_enhancedInfo = nullptr;
    QVector<TAboutPluginRow> m_pluginRows;
    QWidget *m_credits = nullptr;
    TCreditsSequence m_sequence;
    QMap<QString, QLabel *> m_values;
    QList<QWidget *> m_hidden; // the tabs while the credits show
};
