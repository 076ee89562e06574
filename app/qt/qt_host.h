// The window host: a real Qt dialog built from a dialog template, providing the dialog port on
// its widgets and delivering the toolkit's events to the dialog code with the same notifications,
// in the same order, as the in-memory host.
#pragma once

#include <QAccessible>
#include <QDialog>
#include <QPointer>
#include <QSettings>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/control_builder.h"
#include "app/qt/help_viewer.h"
#include "app/qt/window_additions.h"
#include "platform/port.h"
#include "resources/organization.h"
#include "resources/templates/window_tables.h"

class QButtonGroup;
class QMenu;

// The organisation under which the settings are kept (~/.config/<organisation>/<program>.conf).
inline const QString kOrganizationName = QString::fromLatin1(kSettingsOrganization);

class QtHost : public QDialog,
                public DialogPort,
                private ControlListener,
                private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    struct Message {
        std::string text;
        std::string caption;
        bool plain = false;  // no owner (the engine's boxes) rather than owned by the active window
    };
    // How message boxes and beeps reach the user; the window shows real modal boxes and beeps,
    // tests put recorders in their place.
    using MessagePresenter = std::function<void(const Message&)>;
    using BeepPresenter = std::function<void(BeepKind)>;

    // Builds the window and the controls of `dialog` (IDD_SCALVANE_DIALOG when none is given);
    // nothing is shown and no event is delivered until Create.
    explicit QtHost(const DialogTemplate* dialog = nullptr, QString applicationName = QStringLiteral("scalvane"),
                     QWidget* parent = nullptr);
    ~QtHost() override;

    void SetEvents(DialogEvents* events) { m_events = events; }
    // Per-user settings live under organisation/application in QSettings' native store.
    void SetSettingsLocation(const QString& organization) { m_organization = organization; }
    void SetMessagePresenter(MessagePresenter presenter) { m_messagePresenter = std::move(presenter); }
    void SetBeepPresenter(BeepPresenter presenter) { m_beepPresenter = std::move(presenter); }
    void SetStringOverride(int id, std::string text) { m_strings[id] = std::move(text); }
    // The program's additions to the window (none by default); they outlive their use here.
    void SetExtras(WindowAdditions* extras) { m_additions = extras; }

    // Runs the dialog's initialisation, then focuses the first focusable control when the hook
    // asks for it. The window is not shown yet.
    void Create();
    // The modal run: Create, show, deliver events until Finish; then Destroy. The end result.
    int Run();
    // Delivers OnDestroy once; no event is delivered afterwards. Run calls it; a host that is
    // only Created calls it itself (the destructor delivers nothing).
    void Destroy();

    // --- inspection, for tests and tools ---
    QWidget* Control(int id) const;  // nullptr for an unknown number
    bool Ended() const { return m_ended; }
    int EndResult() const { return m_endResult; }
    const std::vector<std::pair<int, std::string>>& WindowMenuItems() const { return m_menu; }   // {0,""}: separator
    HelpWindow* HelpViewer() const { return m_help; }
    QString ApplicationName() const { return m_applicationName; }
    // The window's context menu with the system menu items, or nullptr when there are none.
    QMenu* CreateWindowMenu(QWidget* parent);
    // False where the window system places windows itself (Wayland): a stored position is then
    // neither applied nor overwritten.
    static bool PlacesItsWindows();
    // Runs `work` once the window has been painted for the first time (at once if it has), or
    // before any box appears ahead of that: what the first paint does not show waits for it.
    void AfterFirstPaint(std::function<void()> work);

    // --- DialogPort ---
    void SetText(int id, std::string_view text) override;
    std::string Text(int id) override;
    int TextLength(int id) override;
    std::string TextRange(int id, int start, int end) override;
    TextChange LastTextChange(int id) override;
    void SelectText(int id, int start, int end) override;
    void GetSelection(int id, int& start, int& end) override;
    void ReplaceSelection(int id, std::string_view text) override;
    void ScrollToCaret(int id) override;
    void ClearLines(int id) override;
    int AddLine(int id, std::string_view text) override;
    int InsertLine(int id, int index, std::string_view text) override;
    int DeleteLine(int id, int index) override;
    int LineCount(int id) override;
    std::string LineText(int id, int index) override;
    int SelectLine(int id, int index) override;
    int SelectedLine(int id) override;
    int CheckState(int id) override;
    void SetCheckState(int id, int state) override;
    void Show(int id, bool show) override;
    void Enable(int id, bool enable) override;
    bool IsVisible(int id) override;
    bool IsEnabled(int id) override;
    void SetFocus(int id) override;
    void ShowWarning(std::string_view text) override;
    void ShowPlainMessage(std::string_view text, std::string_view caption) override;
    void Beep(BeepKind kind) override;
    std::string ResourceText(int id) override;
    int ReadSetting(std::string_view section, std::string_view entry, int defaultValue) override;
    void WriteSetting(std::string_view section, std::string_view entry, int value) override;
    ScreenPoint WindowPosition() override;
    void MoveTo(int x, int y) override;
    bool HasSystemMenu() override { return true; }
    void AppendSystemMenuSeparator() override;
    void AppendSystemMenuItem(int command, std::string_view text) override;
    void SetIcon(int iconId) override;
    void Finish(int result) override;
    void RunAboutBox() override;
    int OpenHelp(const std::string& helpFile) override;

    // Enter and Escape reach the dialog code as commands; only Finish closes the window.
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry {
        int id = IDC_STATIC;
        ControlKind kind = ControlKind::Static;
        unsigned style = 0;
        const char* label = "";  // in the template
        QWidget* widget = nullptr;
        QButtonGroup* group = nullptr;  // radio buttons
        // A multi-line edit's text, followed change by change (the edit keeps the text itself).
        TextChange change;   // the latest, in the program's positions
        bool ascii = true;   // no line break, nothing beyond ASCII: Qt's positions are the program's
    };

    void BuildControls(const DialogTemplate& dialog);
    // Every control's name for a screen reader, given once accessibility is active: until then
    // nobody asks, and each name given costs an accessibility event.
    void accessibilityActiveChanged(bool active) override;
    void NameControls();
    Entry* Find(int id);
    bool MultiLine(const Entry& e) const { return (e.style & kMultiLine) != 0; }
    std::string FieldText(const Entry& e) const;  // edit or combo field, in the program's form
    // --- ControlListener: what the user does to the controls ---
    void OnContentsChange(int id, int position, int removed, int added, bool known) override;
    void Deliver(int id, Notify code) override;
    static bool TakesInput(ControlKind kind);  // keys and focus, unlike frames, labels and icons
    bool TakesFocus(const Entry& e) const;
    static bool ControlEnabled(const Entry& e);
    void EnableControl(Entry& e, bool enable);
    QSettings& Settings();
    void RunDeferred();

    QString m_applicationName;
    QString m_organization = kOrganizationName;
    std::vector<Entry> m_controls;   // template order
    std::map<int, size_t> m_index;
    DialogEvents* m_events = nullptr;
    WindowAdditions* m_additions = nullptr;
    MessagePresenter m_messagePresenter;
    BeepPresenter m_beepPresenter;
    std::map<int, std::string> m_strings;
    std::vector<std::pair<int, std::string>> m_menu;
    std::unique_ptr<QSettings> m_settings;
    bool m_settingsRefused = false;   // the settings file is not this program's: read and written as absent
    QPointer<HelpWindow> m_help;
    bool m_created = false;
    bool m_ended = false;
    bool m_destroyed = false;
    bool m_named = false;   // the controls have their accessible names
    bool m_paintSeen = false;
    bool m_painted = false;   // and what waited for it has run
    std::vector<std::function<void()>> m_deferred;   // until the first paint
    int m_endResult = 0;
    ScreenPoint m_posRequested;  // the last MoveTo, as given
};
