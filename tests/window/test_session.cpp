// The session file on disk: saving and loading it back byte for byte, files that are ignored or kept
// aside, saves that fail without touching the previous file, where the file lives, closing on
// SIGTERM and SIGHUP (in this process and in a child process), and restored positions off the screens.
//
// Runs on the offscreen platform with two screens side by side: 800 x 600 at (0, 0) and
// 1024 x 768 at (800, 100).
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/start_up.h"
#include "window/program_dir.h"
#include "window/session.h"

using namespace tallix;

namespace {

using Bytes = QByteArray;

// Gives an empty array both for an empty file and for one that cannot be opened, so tests that
// must tell these apart also check QFile::exists.
Bytes Read_All(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : Bytes();
}

// QVERIFY and QCOMPARE return only from this helper; a failed write is still recorded as a test
// failure.
void Write_All(const QString& path, const Bytes& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The input length is the byte count of text cast to 16 bits; Evaluate may throw Exception, which
// then reaches the caller.
void Enter(Line_Store& store, Symbol_Code target, const std::string& text) {
    Set_Input(store.Current_Line(), text, static_cast<std::uint16_t>(text.size()));
    store.Store_Result(target, store.Evaluate(target));
}

// A store with something on several lines: A = 5, line 3 current with t = 7, line 9 typed only.
void Fill(Line_Store& store) {
    store.Select_Line(2);
    Enter(store, Sym_A, "5");
    store.Select_Line(9);
    Set_Input(store.Current_Line(), "2+", 2);
    store.Select_Line(3);
    // The literal is split in two so the hex escape ends before the following '3'.
    Enter(store, Sym_T, "1+2\xD7" "3");
    // The degree flag is part of the saved image and is checked after reloading.
    store.Set_Degrees(true);
}

// Sets seven fields, including a negative top that appears as fdffffff in the saved file; marker,
// balloon_hints, auto_scroll and insert_t keep their defaults.
SessionOptions Some_Options() {
    SessionOptions o;
    o.digits = 7;
    o.format_kind = 1;
    o.left = 120;
    o.top = -3;
    o.sound = 0;
    o.stay_on_top = 1;
    o.use_tray = 1;
    return o;
}

Bytes Encoded(const SessionOptions& options, Line_Store& store) {
    // make_unique puts the 58815-byte image on the heap rather than the stack.
    auto bytes = std::make_unique<Session_Bytes>();
    Write_Session(options, store, *bytes);
    // Copies exactly size() bytes, so the result compares with a saved file byte for byte.
    return Bytes(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
}

bool Same_Options(const SessionOptions& a, const SessionOptions& b) {
    // Compares the eleven option fields one by one; a field left out here would go unchecked by
    // every round trip below.
    return a.digits == b.digits && a.format_kind == b.format_kind && a.marker == b.marker && a.left == b.left &&
           a.top == b.top && a.balloon_hints == b.balloon_hints && a.sound == b.sound &&
           a.auto_scroll == b.auto_scroll && a.stay_on_top == b.stay_on_top && a.insert_t == b.insert_t &&
           a.use_tray == b.use_tray;
}

// The files in dir whose names start with prefix.
QStringList Files(const QString& dir, const QString& prefix) {
    // Directories, special and hidden entries are listed too, so a FIFO, a directory or a leftover
    // named with the prefix is counted; the list is sorted by name.
    return QDir(dir).entryList({prefix + u'*'}, QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Sets an environment variable for the length of a test; unset when value is null.
class Env {
public:
    // Records whether the variable was set, and its old value, before changing it. A null
    // QByteArray unsets the variable, while an empty non-null one such as "" sets it to the empty
    // string.
    Env(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Puts back the earlier state: the old value if one was set, otherwise no variable at all.
    ~Env() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Makes a directory unwritable for the length of a test: by its permissions, or for root, whom they
// do not stop, by mounting it read-only onto itself. Also mounts a tiny file system. ok() is false
// where neither is possible.
class Dir_Guard {
public:
    // Not root: owner read and execute only, so nothing can be created inside. Root: bind-mount
    // the directory onto itself, then remount that bind read-only.
    static Dir_Guard Read_Only(const QString& dir) {
        Dir_Guard g(dir);
        if (::geteuid() != 0) {
            g.chmodded_ = QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
            return g;
        }
        const QByteArray at = QFile::encodeName(dir);
        // If the bind fails, mounted_ stays false and ok() is false, so the caller skips.
        if (::mount(at.constData(), at.constData(), nullptr, MS_BIND, nullptr) != 0) return g;
        g.mounted_ = true;
        // A failed read-only remount leaves mounted_ set, so the destructor still detaches the
        // bind, while ok_ makes ok() false.
        if (::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) g.ok_ = false;
        return g;
    }
    static Dir_Guard Tiny_Tmpfs(const QString& dir, const char* size) {
        Dir_Guard g(dir);
        // The size is passed as a tmpfs option: "64k" gives "size=64k".
        const QByteArray options = QByteArray("size=") + size;
        g.mounted_ = ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) == 0;
        return g;
    }
    Dir_Guard(Dir_Guard&& other) noexcept
        : dir_(other.dir_), chmodded_(other.chmodded_), mounted_(other.mounted_), ok_(other.ok_) {
        // Clearing the source's flags leaves only the moved-to guard to undo the chmod or the
        // mount.
        other.chmodded_ = other.mounted_ = false;
    }
    ~Dir_Guard() {
        // Restores owner read, write and execute, not whatever mode the directory had before.
        if (chmodded_) QFile::setPermissions(dir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // MNT_DETACH detaches the mount even while it is still busy.
        if (mounted_) ::umount2(QFile::encodeName(dir_).constData(), MNT_DETACH);
    }
    // True only when the chosen method took effect and no later step failed.
    bool ok() const { return ok_ && (chmodded_ || mounted_); }

private:
    explicit Dir_Guard(QString dir) : dir_(std::move(dir)) {}
    QString dir_;
    bool chmodded_ = false;
    bool mounted_ = false;
    bool ok_ = true;
};

// A window that saves on closing, as the calculator's FormClose does, and records that it closed.
class Saving_Window : public QWidget {
public:
    // The options are held by value and the store by reference, so the store must outlive the
    // window.
    Saving_Window(const SessionOptions& options, Line_Store& store) : options_(options), store_(store) {}
    int closes = 0;

protected:
    // Counts each close and saves before the base class handles the event, so a test can check
    // both that the window closed and what it wrote.
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        SaveSession(options_, store_);
        QWidget::closeEvent(event);
    }

private:
    SessionOptions options_;
    Line_Store& store_;
};

// Child-process mode "loop": writes the two sessions it alternates to a.ref and b.ref, saves the
// first, prints "ready", then saves them in turn until it is killed.
int Run_Saving_Loop() {
    // The child is a separate process, so it starts the engine itself.
    Start_Engine(EnabledSymbols());
    Line_Store a;
    Fill(a);
    Line_Store b;
    Fill(b);
    b.Select_Line(20);
    Enter(b, Sym_T, "77");
    const QString dir = qEnvironmentVariable("TALLIX_SESSION_DIR");
    // The references are written before any save, each checked at the full 58815 bytes; on failure
    // the child exits with 2 before printing "ready", so Start_Child gives false.
    for (const auto& [name, store] : {std::pair{"/a.ref", &a}, std::pair{"/b.ref", &b}}) {
        QFile f(dir + QLatin1String(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(Encoded(Some_Options(), *store)) != 58815) return 2;
    }
    // One save before "ready" means a whole session file already exists when the parent starts
    // counting towards the kill.
    SaveSession(Some_Options(), a);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    // Never returns: only the parent's kill ends the process, at any point within a save.
    for (;;) {
        SaveSession(Some_Options(), a);
        SaveSession(Some_Options(), b);
    }
}

// Child-process mode: a saving window with CloseOnSessionEnd; prints "ready" once it runs.
int Run_Child(int argc, char** argv) {
    // The loop mode needs no window, so it runs before any QApplication is made.
    if (qEnvironmentVariable("TALLIX_SESSION_CHILD") == u"loop") return Run_Saving_Loop();
    QApplication app(argc, argv);
    Start_Engine(EnabledSymbols());
    Line_Store store;
    Fill(store);
    Saving_Window window(Some_Options(), store);
    CloseOnSessionEnd(window);
    window.show();
    // A zero-time single shot runs only once app.exec() has started the event loop, after the
    // window is shown and CloseOnSessionEnd has run, so "ready" tells the parent it may signal.
    QTimer::singleShot(0, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    return app.exec();
}

}  // namespace

class Test_Session : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void saved_file_reloads_byte_for_byte();
    void ignored_files_data();
    void ignored_files();
    void damaged_files_are_kept_aside_data();
    void damaged_files_are_kept_aside();
    void a_file_that_is_no_regular_file_is_ignored();
    void mutated_files_are_used_ignored_or_kept_aside();
    void a_failed_save_keeps_the_old_file_data();
    void a_failed_save_keeps_the_old_file();
    void a_save_cut_off_midway_leaves_the_old_file();
    void a_linked_file_is_replaced_where_it_leads();
    void location_data();
    void location();
    void saves_into_the_config_dir_it_makes();
    void signals_close_the_window_data();
    void signals_close_the_window();
    void closing_dismisses_a_modal_box_first();
    void signals_end_the_process_again_once_the_window_is_gone();
    void child_process_saves_on_sigterm_and_sighup_data();
    void child_process_saves_on_sigterm_and_sighup();
    void child_process_killed_outright_leaves_the_file();
    void a_save_killed_midway_leaves_a_complete_file();
    void restored_position_data();
    void restored_position();

private:
    // Recreated by init() for every test; assigning a new one removes the previous directory.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;  // the session file in dir_
};

void Test_Session::initTestCase() {
    // Runs once; the two screens come from the offscreen configuration written in main().
    Start_Engine(EnabledSymbols());
    // restored_position depends on exactly these two screens.
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

void Test_Session::init() {
    // A fresh directory per test, named by TALLIX_SESSION_DIR.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // With TALLIX_SESSION_DIR set, SessionPath() must give tallix.inf in that directory; the
    // location tests unset it to reach the other rules.
    qputenv("TALLIX_SESSION_DIR", QFile::encodeName(dir_->path()));
    path_ = dir_->filePath(QStringLiteral("tallix.inf"));
    QCOMPARE(SessionPath(), path_);
}

void Test_Session::saved_file_reloads_byte_for_byte() {
    Line_Store store;
    Fill(store);
    const SessionOptions options = Some_Options();
    SaveSession(options, store);
    const Bytes saved = Read_All(path_);
    // The saved file has a fixed length of 58815 bytes: a 4-byte tag, 17 option bytes, then the
    // store image.
    QCOMPARE(saved.size(), 58815);
    QCOMPARE(saved.left(4), Bytes("0.08"));
    // The 17 option bytes: digits, kind, marker, left and top (little-endian), the six switches.
    QCOMPARE(saved.mid(4, 17), Bytes::fromHex("070101" "78000000" "fdffffff" "010000010001"));
    QCOMPARE(saved, Encoded(options, store));
    // A successful save leaves exactly one file starting with "tallix", so no temporary copy stays
    // behind.
    QCOMPARE(Files(dir_->path(), QStringLiteral("tallix")), QStringList{QStringLiteral("tallix.inf")});

    SessionOptions read;
    Line_Store loaded;
    QVERIFY(LoadSession(read, loaded));
    QVERIFY(Same_Options(read, options));
    QCOMPARE(loaded.Line_Number(), 3);
    QCOMPARE(loaded.Value(Sym_A), 5.0L);
    QCOMPARE(loaded.Value(Sym_T), 7.0L);
    QVERIFY(loaded.Degrees());
    QCOMPARE(QString::fromLatin1(Edit_Text(loaded.Line(9)).text.view()), QStringLiteral("2+"));
    // Re-encoding what was loaded gives the same bytes, so loading loses nothing that saving
    // writes.
    QCOMPARE(Encoded(read, loaded), saved);
    // Saving again over the file replaces it.
    loaded.Select_Line(5);
    SaveSession(read, loaded);
    QCOMPARE(Read_All(path_), Encoded(read, loaded));
}

void Test_Session::ignored_files_data() {
    QTest::addColumn<int>("size");       // bytes of a saved session kept, -1 for no file
    QTest::addColumn<Bytes>("tag");      // written over the first four bytes when not empty
    QTest::addColumn<int>("marker");     // byte 6, or -1 to keep it
    QTest::addColumn<bool>("used");
    // A missing, short or differently tagged file, or one whose marker byte is 0 or 2, is ignored
    // and left in place rather than kept aside.
    QTest::newRow("no file") << -1 << Bytes() << -1 << false;
    QTest::newRow("empty file") << 0 << Bytes() << -1 << false;
    QTest::newRow("the tag only") << 4 << Bytes() << -1 << false;
    // One byte short of 58815 is ignored, while a longer file is read up to 58815 bytes and the
    // rest is left unread.
    QTest::newRow("one byte short") << 58814 << Bytes() << -1 << false;
    QTest::newRow("tag 0.07") << 58815 << Bytes("0.07") << -1 << false;
    QTest::newRow("tag 0.09") << 58815 << Bytes("0.09") << -1 << false;
    QTest::newRow("marker 0") << 58815 << Bytes() << 0 << false;
    QTest::newRow("marker 2") << 58815 << Bytes() << 2 << false;
    QTest::newRow("exact size") << 58815 << Bytes() << -1 << true;
    QTest::newRow("longer file, the rest unread") << 70000 << Bytes() << -1 << true;
}

void Test_Session::ignored_files() {
    QFETCH(int, size);
    QFETCH(Bytes, tag);
    QFETCH(int, marker);
    QFETCH(bool, used);
    Line_Store source;
    Fill(source);
    Bytes file = Encoded(Some_Options(), source);
    if (size >= 0) {
        // Growth is filled with a non-zero byte, so a longer file carries data after the session
        // image.
        file.resize(size, '\xA5');
        if (!tag.isEmpty()) file.replace(0, 4, tag);
        if (marker >= 0) file[6] = static_cast<char>(marker);
        Write_All(path_, file);
    }
    SessionOptions options;
    Line_Store store;
    // The encoding of default options and an empty store, taken before loading, shows whether a
    // rejected load touched either.
    const Bytes untouched = Encoded(options, store);
    QCOMPARE(LoadSession(options, store), used);
    if (used) {
        QVERIFY(Same_Options(options, Some_Options()));
        QCOMPARE(store.Value(Sym_T), 7.0L);
    } else {
        QCOMPARE(Encoded(options, store), untouched);  // defaults and a cleared store
    }
    // Ignored or used, the file stays as it was, and nothing is put aside.
    if (size >= 0) QCOMPARE(Read_All(path_), file);
    // No name of the form "tallix.inf." plus a suffix, so neither a damaged copy nor a .new file
    // was made.
    QCOMPARE(Files(dir_->path(), QStringLiteral("tallix.inf.")), QStringList());
}

void Test_Session::damaged_files_are_kept_aside_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    // The store image begins at offset 21, after the 4-byte tag and 17 option bytes; line1 is 21 +
    // 722 = 743, where the row offsets below count from.
    const int image = 21;
    const int line1 = image + 722;
    // Each row writes one out-of-range value; by the option layout, byte 4 is digits, 5 the format
    // kind and 16 the second of the six switches, sound.
    QTest::newRow("digits 40") << 4 << 40;
    QTest::newRow("format kind 9") << 5 << 9;
    QTest::newRow("sound switch 2") << 16 << 2;
    QTest::newRow("current line 0") << image << 0;
    QTest::newRow("current line 200") << image << 200;
    QTest::newRow("degree flag 7") << image + 8 << 7;
    QTest::newRow("token count 200") << line1 << 200;
    // Traced: the parent row writes at 743 + 30 + 38 = 811, and the symbol row at 743 + 30 + 57 +
    // 6 = 836.
    QTest::newRow("token parent 90") << line1 + 30 + 19 * 2 << 90;
    QTest::newRow("token symbol 250") << line1 + 30 + 19 * 3 + 6 << 250;
    QTest::newRow("stage 9") << line1 + 1439 << 9;
    QTest::newRow("input length 200") << line1 + 1568 << 200;
    // Traced: 743 + 1438 = 2181, one byte before the stage row's 2182.
    QTest::newRow("target 3") << line1 + 1438 << 3;
}

void Test_Session::damaged_files_are_kept_aside() {
    QFETCH(int, offset);
    QFETCH(int, value);
    Line_Store source;
    Fill(source);
    Bytes file = Encoded(Some_Options(), source);
    file[offset] = static_cast<char>(value);
    Write_All(path_, file);

    SessionOptions options;
    Line_Store store;
    const Bytes untouched = Encoded(options, store);
    // Unlike an ignored file, a damaged one is moved away from the session path, and options and
    // store stay untouched.
    QVERIFY(!LoadSession(options, store));
    QCOMPARE(Encoded(options, store), untouched);
    QVERIFY(!QFile::exists(path_));
    const QStringList aside = Files(dir_->path(), QStringLiteral("tallix.inf.damaged-"));
    QCOMPARE(aside.size(), 1);
    // The copy kept aside holds exactly the damaged bytes.
    QCOMPARE(Read_All(dir_->filePath(aside[0])), file);

    // The next save writes a fresh file and leaves the damaged one where it is; a second damaged file
    // in the same second gets a name of its own.
    SaveSession(options, store);
    // The fresh file is the encoding of the defaults and empty store, since the failed load left
    // them unchanged.
    QCOMPARE(Read_All(path_), untouched);
    Write_All(path_, file);
    QVERIFY(!LoadSession(options, store));
    const QStringList both = Files(dir_->path(), QStringLiteral("tallix.inf.damaged-"));
    QCOMPARE(both.size(), 2);
    // Both copies hold the damaged bytes; neither overwrote the other.
    for (const QString& name : both) QCOMPARE(Read_All(dir_->filePath(name)), file);
}

void Test_Session::a_file_that_is_no_regular_file_is_ignored() {
    // A FIFO would block a plain open until a writer came; a directory cannot be read.
    QCOMPARE(::mkfifo(QFile::encodeName(path_).constData(), 0600), 0);
    SessionOptions options;
    Line_Store store;
    QVERIFY(!LoadSession(options, store));
    // The FIFO is left where it is, not moved aside as a damaged file.
    QVERIFY(QFileInfo(path_).exists());
    QVERIFY(QFile::remove(path_));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("tallix.inf")));
    QVERIFY(!LoadSession(options, store));
    // A directory at the path likewise stays.
    QVERIFY(QFileInfo(path_).isDir());
}

void Test_Session::mutated_files_are_used_ignored_or_kept_aside() {
    // Real saved files, mutated, cut short or lengthened: each load either uses the file, ignores it
    // leaving it in place, or ignores it and moves it aside intact; a used one evaluates safely.
    std::vector<Bytes> seeds;
    {
        Line_Store store;
        Fill(store);
        seeds.push_back(Encoded(Some_Options(), store));
        // Some of these texts fail to evaluate; the error is caught so the line keeps its input
        // and whatever state the failure left, giving a second, different seed.
        const char* const texts[] = {"max(2,3)+min(4,5)", "2\xD7-3", "1+#2", "sin 30+A", "(((1"};
        for (int n = 0; n < 5; ++n) {
            store.Select_Line(10 + n);
            Set_Input(store.Current_Line(), texts[n], static_cast<std::uint16_t>(std::strlen(texts[n])));
            try {
                store.Evaluate(Sym_T);
            } catch (const Exception&) {
            }
        }
        // The second seed also uses default options.
        seeds.push_back(Encoded(SessionOptions{}, store));
    }
    // A fixed seed makes every round repeatable; the trace names the failing round.
    std::mt19937 rng(1013);
    int used = 0;
    int ignored = 0;
    int aside = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes file = seeds[static_cast<std::size_t>(round) % seeds.size()];
        // Zero to three byte changes; a round with none and no resize loads the seed unchanged.
        const auto changes = rng() % 4;
        for (std::uint_fast32_t c = 0; c < changes; ++c) {
            // The options, the store's head and the first lines most of the time.
            const auto at = static_cast<qsizetype>(rng() % 4 != 0 ? rng() % 12000 : rng() % 58815);
            // One time in three the value is 0 to 3, near the small flags and counts, otherwise
            // any byte.
            file[at] = static_cast<char>(rng() % 3 == 0 ? rng() % 4 : rng());
        }
        // Every ninth round the file is cut or lengthened to 0 to 59999 bytes, padded with byte
        // 01.
        if (round % 9 == 0) file.resize(static_cast<qsizetype>(rng() % 60000), '\x01');
        Write_All(path_, file);
        SessionOptions options;
        Line_Store store;
        const bool loaded = LoadSession(options, store);
        const QStringList kept = Files(dir_->path(), QStringLiteral("tallix.inf.damaged-"));
        const QString trace = QStringLiteral("round %1").arg(round);
        if (loaded) {
            ++used;
            QVERIFY2(kept.isEmpty() && Read_All(path_) == file, qPrintable(trace));
            // Even a used, mutated file must yield digits up to 18 and a format kind up to 2.
            QVERIFY2(options.digits <= 18 && options.format_kind <= 2, qPrintable(trace));
            // Every line of a loaded store must evaluate or fail only with an Exception.
            for (int n = 1; n <= Line_Count; ++n) {
                store.Select_Line(n);
                try {
                    store.Store_Result(Sym_T, store.Evaluate(Sym_T));
                } catch (const Exception&) {
                }
            }
        } else if (kept.isEmpty()) {
            ++ignored;
            QVERIFY2(Read_All(path_) == file, qPrintable(trace));
        } else {
            ++aside;
            QVERIFY2(kept.size() == 1 && !QFile::exists(path_), qPrintable(trace));
            QVERIFY2(Read_All(dir_->filePath(kept[0])) == file, qPrintable(trace));
            // The copy is removed so the next round's check for exactly one copy starts from none.
            QVERIFY(QFile::remove(dir_->filePath(kept[0])));
        }
        // Any load that is not used leaves the options at their defaults.
        if (!loaded) QVERIFY2(Same_Options(options, SessionOptions{}), qPrintable(trace));
    }
    // Each outcome must occur more than 40 times in 400 rounds, so the mutations reach all three.
    QVERIFY(used > 40 && ignored > 40 && aside > 40);
}

void Test_Session::a_failed_save_keeps_the_old_file_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only directory") << QStringLiteral("read-only");
    QTest::newRow("the new file's name taken by a directory") << QStringLiteral("blocked");
    QTest::newRow("disk full: the file size limit below the session") << QStringLiteral("full");
    QTest::newRow("disk full: a tiny file system") << QStringLiteral("tiny");
    QTest::newRow("the directory cannot be made") << QStringLiteral("no-dir");
}

void Test_Session::a_failed_save_keeps_the_old_file() {
    QFETCH(QString, how);
    // The tiny file system holds the old file (15 pages) and not a second one.
    std::optional<Dir_Guard> tmpfs;
    if (how == u"tiny") {
        // A 64 KiB tmpfs mounted over the test directory.
        tmpfs.emplace(Dir_Guard::Tiny_Tmpfs(dir_->path(), "64k"));
        if (!tmpfs->ok()) QSKIP("no permission to mount a file system");
    }
    Line_Store old_store;
    Fill(old_store);
    const Bytes old_file = Encoded(Some_Options(), old_store);
    Write_All(path_, old_file);
    Line_Store store;
    store.Select_Line(17);
    Enter(store, 145, "42");  // B

    QString session_file = path_;
    struct rlimit saved_limit {};
    ::getrlimit(RLIMIT_FSIZE, &saved_limit);
    std::optional<Dir_Guard> read_only;
    if (how == u"read-only") {
        read_only.emplace(Dir_Guard::Read_Only(dir_->path()));
        if (!read_only->ok()) QSKIP("no way to make a directory read-only here");
    } else if (how == u"blocked") {
        // A directory named tallix.inf.new takes the name of the new file, so the save cannot
        // create it.
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("tallix.inf.new")));
    } else if (how == u"full") {
        ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
        struct rlimit limit = saved_limit;
        // 4096 bytes is far below the 58815 the save must write.
        limit.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    } else if (how == u"no-dir") {
        // The session directory would be below a regular file.
        qputenv("TALLIX_SESSION_DIR", QFile::encodeName(path_ + QStringLiteral("/sub")));
        // The path SessionPath() now gives, below the regular file, is kept to check later that
        // nothing was made there.
        session_file = SessionPath();
    }
    Message_Code code = 0;
    // A failed save must throw an Error carrying Msg_Write_Error; if nothing is thrown, code stays
    // 0 and the comparison below fails.
    try {
        SaveSession(SessionOptions{}, store);
    } catch (const Error& e) {
        code = e.code();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved_limit);
    read_only.reset();
    QCOMPARE(code, Message_Code{Msg_Write_Error});
    QCOMPARE(QString::fromLatin1(Message_Text(code)), QStringLiteral("Write error, file not saved"));
    QCOMPARE(Read_All(path_), old_file);
    // In the no-dir mode the other path must not exist.
    QVERIFY(!QFile::exists(session_file) || session_file == path_);
    // No half-written file is left behind.
    QVERIFY(!QFileInfo(path_ + QStringLiteral(".new")).isFile());
}

void Test_Session::a_save_cut_off_midway_leaves_the_old_file() {
    // A process killed while saving leaves at most a partial new file beside the old one: the old
    // one is what loads, and the next save writes over the leftover.
    Line_Store old_store;
    Fill(old_store);
    const Bytes old_file = Encoded(Some_Options(), old_store);
    Write_All(path_, old_file);
    // A leftover .new holding the first 20000 bytes stands for a save that was cut off.
    Write_All(path_ + QStringLiteral(".new"), old_file.left(20000));
    SessionOptions options;
    Line_Store store;
    // Loading reads only the old file and ignores the leftover.
    QVERIFY(LoadSession(options, store));
    QCOMPARE(Encoded(options, store), old_file);
    // Saving writes over the leftover and replaces the file, so no .new remains.
    SaveSession(options, store);
    QCOMPARE(Read_All(path_), old_file);
    QVERIFY(!QFile::exists(path_ + QStringLiteral(".new")));
}

void Test_Session::a_linked_file_is_replaced_where_it_leads() {
    // A session file kept elsewhere and linked in stays linked, with its permissions.
    const QString kept = dir_->filePath(QStringLiteral("dotfiles/tallix.inf"));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("dotfiles")));
    Write_All(kept, Bytes("old"));
    QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner));
    // path_ becomes a symbolic link to the file in dotfiles.
    QVERIFY(QFile::link(kept, path_));
    Line_Store store;
    Fill(store);
    SaveSession(Some_Options(), store);
    // The save wrote through the link: path_ is still a link, and its target now holds the
    // session.
    QVERIFY(QFileInfo(path_).isSymLink());
    QCOMPARE(Read_All(kept), Encoded(Some_Options(), store));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(kept).constData(), &info), 0);
    // The low 12 mode bits must still be 0600, as set before saving.
    QCOMPARE(info.st_mode & 07777, 0600u);
}

void Test_Session::location_data() {
    QTest::addColumn<QString>("program");     // the program directory: "writable", "installed", "missing", "read-only"
    QTest::addColumn<QString>("xdg");         // XDG_CONFIG_HOME: "unset", "empty", "relative", "set"
    QTest::addColumn<QString>("expected");    // "program", "xdg", "home"
    // Only a writable program directory without share/tallix beside it keeps the file next to the
    // program.
    QTest::newRow("writable program directory: a portable install") << "writable" << "set" << "program";
    QTest::newRow("writable program directory with share/tallix beside it: installed") << "installed" << "set" << "xdg";
    // Otherwise XDG_CONFIG_HOME is used when it is an absolute path; unset, empty or relative
    // falls back to HOME/.config.
    QTest::newRow("program directory not there, XDG_CONFIG_HOME set") << "missing" << "set" << "xdg";
    QTest::newRow("program directory not there, XDG_CONFIG_HOME unset") << "missing" << "unset" << "home";
    QTest::newRow("program directory not there, XDG_CONFIG_HOME empty") << "missing" << "empty" << "home";
    QTest::newRow("program directory not there, XDG_CONFIG_HOME relative") << "missing" << "relative" << "home";
    QTest::newRow("read-only program directory, XDG_CONFIG_HOME set") << "read-only" << "set" << "xdg";
    QTest::newRow("read-only program directory, XDG_CONFIG_HOME unset") << "read-only" << "unset" << "home";
}

void Test_Session::location() {
    QFETCH(QString, program);
    QFETCH(QString, xdg);
    QFETCH(QString, expected);
    const QString base = dir_->path();
    const QString program_dir = base + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(program_dir));
    // share/tallix beside bin marks the program as installed.
    if (program == u"installed") QVERIFY(QDir().mkpath(base + QStringLiteral("/share/tallix")));
    if (program == u"missing") {
        // For the missing rows the program file is placed in a directory that does not exist.
        Set_Program_File(base + QStringLiteral("/not-there/tallix"));
    } else {
        Set_Program_File(program_dir + QStringLiteral("/tallix"));
    }
    std::optional<Dir_Guard> read_only;
    if (program == u"read-only") {
        read_only.emplace(Dir_Guard::Read_Only(program_dir));
        if (!read_only->ok()) QSKIP("no way to make a directory read-only here");
    }
    QByteArray xdg_value;
    if (xdg == u"set") xdg_value = QFile::encodeName(base + QStringLiteral("/config"));
    if (xdg == u"empty") xdg_value = "";
    if (xdg == u"relative") xdg_value = "config";
    // TALLIX_SESSION_DIR is unset so the location rules are reached; each Env restores its
    // variable when the test returns.
    const Env override_off("TALLIX_SESSION_DIR", QByteArray());
    const Env config("XDG_CONFIG_HOME", xdg_value);
    const Env home("HOME", QFile::encodeName(base + QStringLiteral("/home")));
    // The path is read while the guards hold; the read-only guard and the program file are undone
    // before the comparisons so a failing one cannot skip them.
    const QString path = SessionPath();
    read_only.reset();
    Set_Program_File();
    if (expected == u"program") QCOMPARE(path, program_dir + QStringLiteral("/tallix.inf"));
    if (expected == u"xdg") QCOMPARE(path, base + QStringLiteral("/config/tallix/tallix.inf"));
    if (expected == u"home") QCOMPARE(path, base + QStringLiteral("/home/.config/tallix/tallix.inf"));
}

void Test_Session::saves_into_the_config_dir_it_makes() {
    const QString base = dir_->path();
    Set_Program_File(base + QStringLiteral("/not-there/tallix"));
    const Env override_off("TALLIX_SESSION_DIR", QByteArray());
    // Neither deep nor config exists yet, so the save must create the whole chain.
    const Env config("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/deep/config")));
    Line_Store store;
    Fill(store);
    SaveSession(Some_Options(), store);
    const QString path = base + QStringLiteral("/deep/config/tallix/tallix.inf");
    QCOMPARE(Read_All(path), Encoded(Some_Options(), store));
    SessionOptions options;
    Line_Store loaded;
    QVERIFY(LoadSession(options, loaded));
    QCOMPARE(loaded.Value(Sym_T), 7.0L);
    // Called without an argument, as at the end of location().
    Set_Program_File();
}

void Test_Session::signals_close_the_window_data() {
    QTest::addColumn<int>("signal_number");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("SIGTERM") << int{SIGTERM} << false;
    QTest::newRow("SIGHUP") << int{SIGHUP} << false;
    QTest::newRow("SIGTERM while hidden in the tray") << int{SIGTERM} << true;
}

void Test_Session::signals_close_the_window() {
    QFETCH(int, signal_number);
    QFETCH(bool, hidden);
    Line_Store store;
    Fill(store);
    Saving_Window window(Some_Options(), store);
    // The window closes on the signal only through CloseOnSessionEnd; its handlers are checked in
    // signals_end_the_process_again_once_the_window_is_gone.
    CloseOnSessionEnd(window);
    if (!hidden) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QVERIFY(!QFile::exists(path_));  // nothing is written while the window is open
    ::raise(signal_number);
    QTRY_COMPARE(window.closes, 1);
    // The window is no longer visible, also in the row where it was never shown.
    QVERIFY(!window.isVisible());
    // The close saved exactly the store and options the window holds.
    QCOMPARE(Read_All(path_), Encoded(Some_Options(), store));
}

void Test_Session::closing_dismisses_a_modal_box_first() {
    Line_Store store;
    Saving_Window window(SessionOptions{}, store);
    CloseOnSessionEnd(window);
    window.show();
    QDialog box(&window);
    // Raised once box.exec() has started its own event loop, so the signal arrives while a modal
    // dialog runs.
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    // Past the limit the box is closed here, and the test fails.
    QTimer limit;
    limit.setSingleShot(true);
    // After five seconds the timer rejects the box itself, and the check below fails.
    QObject::connect(&limit, &QTimer::timeout, &box, &QDialog::reject);
    limit.start(5000);
    box.exec();
    // The box ended before the limit, so the signal path closed it, and only then did the window
    // close.
    QVERIFY2(limit.isActive(), "the modal box stayed open");
    QTRY_COMPARE(window.closes, 1);
    QVERIFY(QFile::exists(path_));
}

void Test_Session::signals_end_the_process_again_once_the_window_is_gone() {
    // Passing nullptr as the new action only reads the current handler.
    const auto handler = [](int signal_number) {
        struct sigaction action {};
        sigaction(signal_number, nullptr, &action);
        return action.sa_handler;
    };
    {
        Line_Store store;
        Saving_Window window(SessionOptions{}, store);
        CloseOnSessionEnd(window);
        // While the window exists, both signals have handlers other than the default.
        QVERIFY(handler(SIGTERM) != SIG_DFL);
        QVERIFY(handler(SIGHUP) != SIG_DFL);
    }
    // Once the window is destroyed both dispositions are default again, so a second signal ends
    // the process.
    QVERIFY(handler(SIGTERM) == SIG_DFL);
    QVERIFY(handler(SIGHUP) == SIG_DFL);
}

void Test_Session::child_process_saves_on_sigterm_and_sighup_data() {
    QTest::addColumn<int>("signal_number");
    QTest::newRow("SIGTERM") << int{SIGTERM};
    QTest::newRow("SIGHUP") << int{SIGHUP};
}

namespace {

// Starts this test program as the child window (or another child mode); gives false when it did not
// get ready.
bool Start_Child(QProcess& child, const QString& dir, const QString& mode = QStringLiteral("window")) {
    // The child inherits this environment plus its mode and the session directory.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALLIX_SESSION_CHILD"), mode);
    env.insert(QStringLiteral("TALLIX_SESSION_DIR"), dir);
    child.setProcessEnvironment(env);
    // The child's stderr goes straight to ours; its stdout is read here for the "ready" line.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The same executable; main() sees TALLIX_SESSION_CHILD and runs Run_Child.
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForStarted(10000)) return false;
    // Waits until a full line has arrived, giving up after 10 s without new output.
    while (!child.canReadLine())
        if (!child.waitForReadyRead(10000)) return false;
    return child.readLine() == "ready\n";
}

}  // namespace

void Test_Session::child_process_saves_on_sigterm_and_sighup() {
    QFETCH(int, signal_number);
    QProcess child;
    QVERIFY(Start_Child(child, dir_->path()));
    QVERIFY(!QFile::exists(path_));
    ::kill(static_cast<pid_t>(child.processId()), signal_number);
    QVERIFY(child.waitForFinished(10000));
    // A normal exit with code 0 shows the child handled the signal and returned from app.exec()
    // rather than being ended by the signal.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    SessionOptions options;
    Line_Store store;
    QVERIFY(LoadSession(options, store));
    QVERIFY(Same_Options(options, Some_Options()));
    QCOMPARE(store.Line_Number(), 3);
    QCOMPARE(store.Value(Sym_T), 7.0L);
    QCOMPARE(QString::fromLatin1(Edit_Text(store.Line(9)).text.view()), QStringLiteral("2+"));
}

void Test_Session::child_process_killed_outright_leaves_the_file() {
    Line_Store old_store;
    // The old file holds t = 99 with default options.
    Enter(old_store, Sym_T, "99");
    const Bytes old_file = Encoded(SessionOptions{}, old_store);
    Write_All(path_, old_file);
    QProcess child;
    QVERIFY(Start_Child(child, dir_->path()));
    // QProcess::kill sends SIGKILL, which cannot be caught, so no save runs.
    child.kill();
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(Read_All(path_), old_file);
    // The old file is unchanged and no other file starting with "tallix" appeared.
    QCOMPARE(Files(dir_->path(), QStringLiteral("tallix")), QStringList{QStringLiteral("tallix.inf")});
}

void Test_Session::a_save_killed_midway_leaves_a_complete_file() {
    // A child saves two sessions in turn, fsync and all, and is killed at a random moment: the file
    // is always one of the two, whole.
    std::mt19937 rng(77);
    for (int round = 0; round < 6; ++round) {
        QProcess child;
        QVERIFY(Start_Child(child, dir_->path(), QStringLiteral("loop")));
        // A random wait of 5 to 44 ms, so the kill lands at a different point of the save loop
        // each round.
        QTest::qSleep(static_cast<int>(5 + rng() % 40));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        const Bytes file = Read_All(path_);
        const QString trace = QStringLiteral("round %1").arg(round);
        // The file must match one reference exactly, never a mix or a truncated copy.
        QVERIFY2(file == Read_All(dir_->filePath(QStringLiteral("a.ref"))) ||
                     file == Read_All(dir_->filePath(QStringLiteral("b.ref"))),
                 qPrintable(trace));
        SessionOptions options;
        Line_Store store;
        // The surviving file must also load.
        QVERIFY2(LoadSession(options, store), qPrintable(trace));
    }
}

void Test_Session::restored_position_data() {
    // Screens: left 800 x 600 at (0, 0), right 1024 x 768 at (800, 100); the window is 492 x 63.
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("inside the left screen stays") << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("at the left screen's corner stays exactly") << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("inside the right screen stays") << QPoint(1300, 800) << QPoint(1300, 800);
    QTest::newRow("across both screens stays") << QPoint(600, 200) << QPoint(600, 200);
    // Traced with the 4 px margin: top 50 lies above the right screen's top 100, so y becomes 104.
    QTest::newRow("partly above the right screen") << QPoint(900, 50) << QPoint(900, 104);
    // 580 + 63 passes the left screen's bottom 600, so y becomes 600 - 63 - 4 = 533.
    QTest::newRow("partly below the left screen") << QPoint(100, 580) << QPoint(100, 533);
    QTest::newRow("partly left of the left screen") << QPoint(-10, 300) << QPoint(4, 300);
    QTest::newRow("in the gap below the left screen") << QPoint(100, 700) << QPoint(100, 533);
    // The right edge of everything is 800 + 1024 = 1824, so x becomes 1824 - 492 - 4 = 1328.
    QTest::newRow("far right of everything") << QPoint(5000, 300) << QPoint(1328, 300);
    QTest::newRow("far above and left") << QPoint(-3000, -3000) << QPoint(4, 4);
    // Extreme values must clamp without overflow to the same edges as the far rows.
    QTest::newRow("largest left, smallest top") << QPoint(INT_MAX, INT_MIN) << QPoint(1328, 104);
    QTest::newRow("smallest left, largest top") << QPoint(INT_MIN, INT_MAX) << QPoint(4, 533);
}

void Test_Session::restored_position() {
    QFETCH(QPoint, saved);
    QFETCH(QPoint, expected);
    QCOMPARE(RestoredPosition(saved, QSize(492, 63)), expected);
}

int main(int argc, char** argv) {
    // A child run skips the screen configuration and the test runner.
    if (qEnvironmentVariableIsSet("TALLIX_SESSION_CHILD")) return Run_Child(argc, argv);
    // Two screens of the offscreen platform, from a configuration file.
    QTemporaryDir config_dir;
    const QString config = config_dir.filePath(QStringLiteral("screens.json"));
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly)) return 2;
        f.write(R"({"screens": [
            {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "right", "x": 800, "y": 100, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    // QApplication reads QT_QPA_PLATFORM when it is constructed, so the variable is set first.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    // Closing the saving windows in the signal tests must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    Test_Session test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_session.moc"
