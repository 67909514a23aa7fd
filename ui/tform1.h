#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/scan_options.h"
#include "engine/window.h"
#include "platform/file_checks.h"
#include "platform/volumes.h"
#include "settings/settings.h"
#include "ui/line_memo.h"
#include "ui/message_boxes.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace vantor::ui {

class DirectoryListBox;
class DriveComboBox;
class MemoListView;
class PaintThrottle;
class ProgressLabels;
class FileListBox;
class FilterComboBox;
class RadioGroup;
struct DesignTable;

// What start-up takes from its surroundings; the tests give their own.
struct StartupEnvironment {
    SettingsPaths paths;                // the settings file and the program's folder
    QSize screenSize;                   // the primary screen, for the centring
    QString programFile;                // names the message boxes
    std::size_t descriptorBudget = 64;  // for the walks, set by the program's entry
    // Runs on a reading thread before each directory a walk or the navigator reads: tests make
    // one hang.
    std::function<void(const std::string& path)> beforeRead = nullptr;
    // Runs on a checking thread before the navigator looks at a path: whether it is a directory
    // or a file, a volume's probe (with its root).
    std::function<void(const std::string& path)> beforeCheck = nullptr;
    // The volume table in place of the system's; tests give their own.
    std::function<std::vector<platform::Volume>()> volumeTable = nullptr;
    // Where the window may open: the primary screen less its panels. Empty: the whole screen.
    QRect availableArea{};
    // The length of the run's pauses in place of the run's own second. The program leaves it
    // empty; the window tests shorten the pauses so (tests/ui/window/window_fixture.h).
    std::optional<std::chrono::milliseconds> pauseLength{};
};

// The one window of the program. Its controls carry the component names as object names; the
// names kept from the design and where each lives: docs/glossary.md. Construction builds them
// with their design values (tform1_construction.cpp), binds their events and runs FormCreate
// (tform1_startup.cpp). The controls lie on a client area of the design size inside a scrolling
// container, so that on a screen smaller than the window every control stays reachable.
class TForm1 : public QWidget, public EngineWindow {
    Q_OBJECT
  public:
    explicit TForm1(StartupEnvironment environment, QWidget* parent = nullptr);
    ~TForm1() override;

    Engine& engine() { return engine_; }
    const std::string& rep_exe() const { return rep_exe_; }
    const std::string& rep_crt() const { return rep_crt_; }
    QString applicationTitle() const { return title_; }
    // True once "Quitter" or the frame's close has ended the program: boxes close at once.
    bool ending() const { return ending_; }
    // False until the file list's first listing, and with it Label2's count, is in.
    bool startedUp() const { return !startupPending_; }

    // The design size of the window's frame, which the centring uses.
    static constexpr QSize kOuterSize{1623, 789};
    // The client area inside that frame, where the controls are placed.
    static constexpr QSize kClientSize{1607, 750};

    // EngineWindow
    const ScanOptions& options() const override { return options_; }
    bool betweenEntries(WalkMoment moment) override;
    void runAccepted(const std::string& dir, const std::string& maskList) override;
    void walkStarted(const std::string& mask) override;
    bool walkEnded() override;
    void runEnded(const RunOutcome& outcome) override;
    void linesAdded(const EngineLists& lists, std::size_t from) override;
    void listsReplaced(const EngineLists& lists) override;
    void progress(const std::string& text) override;
    void total(const std::string& text) override;
    void copyToClipboard(const std::vector<std::string>& lines) override;

    // The lists as the engine takes them: the user's edits of the memos handed over first.
    std::vector<std::string> scanLines();
    std::vector<std::string> sheetLines();
    std::vector<std::string> processedDirs() const { return engine_.lists().processed; }
    // The directory that DirectoryListBox1 shows now.
    std::string directoryShown() const;

    // The settings as the controls hold them, with the current directory.
    StoredSettings storedSettings() const;
    // Takes settings into the controls, in the order of their keys. A check box or a radio group
    // given a value other than its current one acts as the user's click on it (the reset command
    // runs); the same value, or a radio group moved to no option (-1), runs nothing. Label1 shows
    // the directory.
    void applySettings(const StoredSettings& settings);

  signals:
    // "Quitter" asks the application to end once the running handlers have returned.
    void quitRequested();

  protected:
    // A plain message box with an "OK" button.
    virtual void showMessage(const std::string& text);
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend struct DesignTable;  // the table of controls names the members they go into

    // Construction (tform1_construction.cpp).
    void createControls();
    void bindEvents();
    void placeAnchored();
    // Copies every option control's value into the scan options: the one place they are read.
    void takeOptions();
    // Binds a control's signal to a handler through the guard.
    template <typename Sender, typename Signal, typename Handler>
    void on(Sender* sender, Signal signal, Handler handler);

    // Start-up (tform1_startup.cpp, the navigator's part in tform1_navigator.cpp).
    void FormCreate();
    void InitialiserExplorateur();
    std::optional<platform::PathKind> startupKind(const std::string& path) const;
    void maj_rep_courant();
    void prepareNavigator();
    void showFileCount();
    void waitForFileList();

    // Commands (tform1_commands.cpp).
    void Button1Click();
    void SpeedButton_initialisationClick();
    void SpeedButton2Click();
    void Button6Click();
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FileEditKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void DirectoryListBox1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void DirectoryListBox1MouseMove();
    void DirectoryListBox1Change();
    void FilterComboBox1Change();
    void Button4Click();
    void RadioGroup1Click();
    void Button5Click();
    void Memo3Click();
    void SpeedButton1Click();
    void Copierdanslepressepaier1Click();

    // Enter typed in one of the window's controls: the default button's part.
    bool handleEnter(QWidget* target, QKeyEvent* event);
    // The key that opens the directory list's selected entry.
    static bool opensDirectory(const QKeyEvent& event);
    // Runs a command and shows an error it throws in the error box, so that none reaches the
    // event loop. Every handler runs through it. An error raised for the user shows its own
    // message; any other is told as unexpected. Either way the window goes on.
    template <typename Command>
    void guarded(Command&& command);
    void showError(const QString& message);
    // enregistre_parametres; throws SettingsWriteError when the file cannot be written.
    void saveSettings();
    // Blocks the thread without handling any window event.
    void pause(int milliseconds);
    // Hourglass or arrow, window-wide.
    void setBusyCursor(bool busy);
    // Memo1 and Memo2 given the engine's lists, if they replaced them since.
    void fillMemos();
    // Memo2's whole text selected, the view at its start.
    void selectAllSheet();
    // Hands the memos' text to the engine where the user edited it, and the navigator's
    // directory: after every handling of events, and before a command uses the lists.
    void commitEdits();
    // Handles the pending events, the walk's lines and counts shown first.
    void handleEvents();
    // Hides a control; if it holds the focus, the window itself takes it.
    void hideControl(QWidget* control);
    void setLabelText(QLabel* label, const QString& text);

    // The navigator.
    DriveComboBox* DriveComboBox1 = nullptr;
    DirectoryListBox* DirectoryListBox1 = nullptr;
    FileListBox* FileListBox1 = nullptr;
    FilterComboBox* FilterComboBox1 = nullptr;
    QLineEdit* FileEdit = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;

    // The scan options.
    QCheckBox* CheckBox2_fichier_autorise = nullptr;
    QCheckBox* CheckBox_extension_exclue = nullptr;
    QCheckBox* CheckBox_taille_limite_inf = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    RadioGroup* RadioGroup_que_fic_ou_non = nullptr;
    RadioGroup* RadioGroup_sous_rep_recursif = nullptr;

    // Commands and results.
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton_initialisation = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label28 = nullptr;
    QListWidget* ListBox1 = nullptr;
    LineMemo* Memo1 = nullptr;
    LineMemo* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QFrame* Panel3 = nullptr;

    QScrollArea* scroll_ = nullptr;
    QWidget* client_ = nullptr;  // the controls' parent: the design's client area, or larger

    struct Anchored {
        QWidget* control;
        QRect design;
        bool right;
        bool bottom;
    };
    std::vector<Anchored> anchored_;

    StartupEnvironment environment_;
    QString title_;
    ScanOptions options_;
    Engine engine_;
    std::string rep_exe_;
    std::string rep_crt_;
    bool ending_ = false;
    bool startupPending_ = false;
    bool countWanted_ = false;  // Label2 waits for the listing of countGeneration_
    quint64 countGeneration_ = 0;
    QString countedDirectory_;  // the file list's directory when Label2 last got its count
    bool waitingForFiles_ = false;

    // The rooms: the two memos' views of the engine's lists, the progress labels, the paint
    // throttle. Owned by the controls they work on (the window for the throttle).
    void makeRooms();
    MemoListView* scanView_ = nullptr;   // Memo1
    MemoListView* sheetView_ = nullptr;  // Memo2
    ProgressLabels* labels_ = nullptr;   // Label13, Label28
    PaintThrottle* paint_ = nullptr;
    // Walks and runs under way, nested ones included; when the walk last handled events.
    int walks_ = 0;
    int runs_ = 0;
    std::chrono::steady_clock::time_point lastEvents_{};
    bool memosOwed_ = false;  // the engine's lists replaced, the memos not given them yet
    // Shows a walk's lines and counts: before each handling of events, and once it is over.
    void showWalk();
};

// The desktop folder's path, or the empty text when there is none.
QString chemin_bureau();

template <typename Command>
void TForm1::guarded(Command&& command) {
    try {
        command();
    } catch (const UserError& e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(unexpectedErrorText(std::current_exception()));
    }
}

template <typename Sender, typename Signal, typename Handler>
void TForm1::on(Sender* sender, Signal signal, Handler handler) {
    // Constrained so that Qt, which tries the signal's arguments from all to none, binds the
    // handler to as many of them as it takes; an unconstrained lambda would take them all.
    auto slot = [ this, handler ]<typename... Args>(
        Args... args) requires std::is_invocable_v<const Handler&, Args...> {
        this->guarded([&] { handler(args...); });
    };
    connect(sender, signal, this, std::move(slot));
}

}  // namespace vantor::ui
