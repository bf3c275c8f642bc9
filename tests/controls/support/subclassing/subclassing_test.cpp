// Subclassing driven as a host drives it: created by program identifier through the
// registry, called by dispatch identifier through its typed proxy, events caught by a
// recording sink, message boxes by the recorder.
#include "controls/support/subclassing/SubclassingProxy.h"
#include "platform/com/events.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "platform/win/window.h"
#include "tests/support/propertyChangeRecorder.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using vb::Variant;

namespace {

// Hooks a plain Qt window through the control and checks what each side sees. SetUp creates the
// control by program identifier and advises a recording sink whose handler logs "event <msg>". It
// also points the Target window at the same log, so one list shows whether the host's Message
// event or the window's own handling ran first. NewSetControlHandle replaces a window's procedure;
// EndSubClassing or destroying the control puts it back. StopMessage decides whether the window's
// own procedure still runs after the event. It is one value for all controls on the thread, so
// TearDown sets it back for the next test.
constexpr const char* kProgId = "Marvendi_Subclassing.Subclassing";
// Dispatch id of the Message event; the type-information test checks that it is 1.
constexpr com::DispId kMessage = 1;

// The hooked window: logs what its own (Qt) handling sees.
class Target : public QWidget {
public:
    // Mouse tracking lets moveMouse's buttonless moves reach mouseMoveEvent.
    Target() { setMouseTracking(true); }
    // Null until SetUp points it at the fixture's shared log.
    std::vector<QString>* log = nullptr;
    // Counts every move the window's own handling receives, whether logged or not. Tests use it to
    // tell a passed message from a swallowed one.
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        ++moves;
        if (log)
            log->push_back(QStringLiteral("window %1,%2").arg(e->position().x()).arg(e->position().y()));
    }
};

// Sends a buttonless move at window coordinates x,y synchronously, so the hook and the window have
// both run when the call returns.
void moveMouse(QWidget* w, int x, int y) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Runs f and returns the number of the vb::Error it throws, or 0 when it returns normally. Other
// exception types pass through.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// Builds the expected Message arguments in event order Msg, wp, lp, hwnd. lp packs y into the high
// word and x into the low word, so x 10 and y 20 give (20 << 16) | 10 = 1310730.
std::vector<Variant> message(int msg, int wp, int lp, int hwnd) {
    return {msg, wp, lp, hwnd};
}

class SubclassingTest : public ::testing::Test {
protected:
    void SetUp() override {
        site = com::CreateControl(kProgId, &host);
        scc = SubclassingProxy(site);
        // The sink is advised right after creation, so it catches every event a test triggers.
        site->Advise(&sink);
        target.log = &log;
        hwTarget = win::HandleOf(&target);
        // The log line holds only the message number. Followed by the window's own line, a mouse
        // move shows as "event 512" and then "window x,y".
        sink.onEvent = [this](com::DispId id, com::Args& a) {
            if (id == kMessage)
                log.push_back(QStringLiteral("event %1").arg(com::arg(a, 0).toLong()));
        };
    }
    void TearDown() override {
        // Some tests release the control themselves and leave site empty.
        if (site)
            site->Unadvise(&sink);
        // The fixture's control is released before the reset below, which creates another control
        // on the same thread.
        site.reset();
        // StopMessage is one value per thread: leave it as a new placement finds it.
        SubclassingProxy(com::CreateControl(kProgId, &host)).StopMessage(false);
    }

    // Declared first, so it collects boxes from every control the fixture or a test creates.
    ui::Recorder recorder;
    QWidget host;
    Target target;
    // Handle of target, taken once in SetUp and passed to NewSetControlHandle and to the window
    // calls.
    win::HWND hwTarget = 0;
    std::shared_ptr<com::ControlSite> site;
    SubclassingProxy scc;
    com::RecordingSink sink;
    std::vector<QString> log;
};

} // namespace

TEST_F(SubclassingTest, TypeInformationWordForWord) {
    const com::TypeLibrary& lib = com::LoadTypeLibrary(kProgId);
    EXPECT_EQ(lib.name, "Marvendi_Subclassing");
    EXPECT_EQ(lib.help, "Marvendi Subclassing");
    const com::ClassInfo* cls = lib.cls("Subclassing");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->defaultInterface, "_Subclassing");
    EXPECT_EQ(cls->eventInterface, "__Subclassing");
    EXPECT_EQ(lib.progId("Subclassing"), kProgId);

    const com::InterfaceInfo* i = lib.interface("_Subclassing");
    ASSERT_TRUE(i);
    struct Row {
        const char* name;
        com::DispId id;
        com::MemberKind kind;
        const char* help;
    };
    // One help string shared by the Let and the Get of StopMessage.
    const QString stop =
        "The attribute determines, whether the original window function should be executed in "
        "addition to the subclassing event function (then StopMessage is = False).";
    const std::vector<Row> rows = {
        {"iHiWordToInteger", 0x60030001, com::MemberKind::Function,
         "Converts the high-word of the long parameter handed over to an integer value."},
        {"iLoWordToInteger", 0x60030002, com::MemberKind::Function,
         "Converts the low-word of the long parameter handed over to an integer value."},
        {"EndSubClassing", 0x60030003, com::MemberKind::Sub, "The procedure ends the subclassing."},
        {"NewSetControlHandle", 0x60030004, com::MemberKind::Sub,
         "The procedure sets the handle of the window, that shell be activated for subclassing, and begins "
         "the "
         "subclassing. "},
    };
    // Six members: the four rows below in type-library order, then the two found by dispatch id
    // and kind further down.
    ASSERT_EQ(i->members.size(), 6u);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(rows[n].name);
        EXPECT_EQ(i->members[n].name, rows[n].name); // in type-library order
        EXPECT_EQ(i->members[n].id, rows[n].id);
        EXPECT_EQ(i->members[n].kind, rows[n].kind);
        EXPECT_EQ(i->members[n].help, rows[n].help);
    }
    // iHiWordToInteger takes lData by value and returns an Integer.
    EXPECT_EQ(i->members[0].params[0].name, "lData");
    EXPECT_FALSE(i->members[0].params[0].byRef);
    EXPECT_EQ(i->members[0].resultType, "Integer");
    // members[3] is NewSetControlHandle.
    EXPECT_TRUE(i->members[3].params[0].byRef); // hwThis by reference
    const com::MemberInfo* let = i->find(0x68030000, com::MemberKind::PropertyLet);
    const com::MemberInfo* get = i->find(0x68030000, com::MemberKind::PropertyGet);
    ASSERT_TRUE(let && get);
    EXPECT_EQ(let->help, stop);
    EXPECT_EQ(get->help, stop);
    EXPECT_EQ(let->params[0].type, "Boolean");
    EXPECT_EQ(get->resultType, "Boolean");

    // The Message event: dispatch id 1 and four Long parameters, all passed by value.
    const com::MemberInfo* ev = lib.interface("__Subclassing")->find("Message");
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->id, 1);
    EXPECT_EQ(ev->help,
              "The event gives all the messages of the window, that has been suclassed, to the outside.");
    ASSERT_EQ(ev->params.size(), 4u);
    const char* names[] = {"Msg", "wp", "lp", "hwnd"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(ev->params[n].name, names[n]);
        EXPECT_EQ(ev->params[n].type, "Long");
        EXPECT_FALSE(ev->params[n].byRef);
    }
}

TEST_F(SubclassingTest, WordHelpers) {
    struct Case {
        vb::Long in;
        int hi;
    };
    // The high word is read as a signed 16-bit value. -1 is 0xFFFFFFFF and gives 0xFFFF = -1;
    // 0x80000000 gives 0x8000 = -32768; 0x12345 gives 1.
    for (const Case& c : {Case{-1, -1}, Case{65536, 1}, Case{0x7FFFFFFF, 32767},
                          Case{static_cast<std::int32_t>(0x80000000u), -32768}, Case{0x12345, 1}, Case{0, 0}})
        EXPECT_EQ(scc.iHiWordToInteger(c.in), c.hi) << c.in.value();
    // 0x12345 has the low word 0x2345 = 9029. -65536 is 0xFFFF0000, whose low word is 0.
    EXPECT_EQ(scc.iLoWordToInteger(0x12345), 9029);
    EXPECT_EQ(scc.iLoWordToInteger(0x7FFF), 32767);
    EXPECT_EQ(scc.iLoWordToInteger(-65536), 0);
    // Low words 32768 to 65535 overflow, and the error reaches the caller.
    EXPECT_EQ(errorOf([&] { scc.iLoWordToInteger(-1); }), vb::errOverflow);
    // 0x8000 is 32768, the first low word too large for an Integer; -1 has the low word 65535.
    EXPECT_EQ(errorOf([&] { scc.iLoWordToInteger(0x8000); }), vb::errOverflow);
    // Overflow is raised to the caller and not shown in a box.
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(SubclassingTest, HostSeesEveryMessageOnceBeforeTheWindow) {
    scc.NewSetControlHandle(hwTarget);
    // With False, the window's own procedure still runs after the Message event.
    scc.StopMessage(false);
    moveMouse(&target, 10, 20);
    // The host's event comes first and the window's handling second, each once; 512 is
    // WM_MOUSEMOVE.
    EXPECT_EQ(log, (std::vector<QString>{"event 512", "window 10,20"}));
    ASSERT_EQ(sink.of(kMessage).size(), 1u);
    // wp is 0 because no button is held, and lp packs y 20 and x 10.
    EXPECT_EQ(sink.events[0].args, message(512, 0, (20 << 16) | 10, hwTarget));
    // Negative coordinates (a captured mouse left of the window) pack as signed words.
    moveMouse(&target, -2, 3);
    // -2 as a 16-bit word is 0xFFFE. It stays in the low word, and y 3 sits above it.
    EXPECT_EQ(sink.events.back().args, message(512, 0, (3 << 16) | 0xFFFE, hwTarget));
    // Both moves reached the window.
    EXPECT_EQ(target.moves, 2);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(SubclassingTest, StopMessageSwallowsAfterTheEvent) {
    scc.NewSetControlHandle(hwTarget);
    scc.StopMessage(true);
    // With StopMessage True the event is still raised, but the window never sees the move.
    moveMouse(&target, 1, 1);
    EXPECT_EQ(log, (std::vector<QString>{"event 512"}));
    EXPECT_EQ(target.moves, 0);
    // A message sent to the window is answered with 0 and never reaches it either.
    EXPECT_EQ(win::SendMessageA(hwTarget, win::WM_MOUSEMOVE, 0, win::MakeLParam(4, 4)), 0);
    EXPECT_EQ(target.moves, 0);
    // Both the Qt move and the sent WM_MOUSEMOVE raised the event.
    EXPECT_EQ(sink.of(kMessage).size(), 2u);
}

TEST_F(SubclassingTest, AHandlerSettingStopMessageSwallowsThatVeryMessage) {
    scc.NewSetControlHandle(hwTarget);
    scc.StopMessage(false);
    // The handler runs before the control decides whether to pass the message on, so setting
    // StopMessage inside it already stops this very message.
    sink.onEvent = [&](com::DispId, com::Args&) { scc.StopMessage(true); };
    moveMouse(&target, 5, 5);
    EXPECT_EQ(target.moves, 0);
    EXPECT_EQ(sink.events.size(), 1u);
}

TEST_F(SubclassingTest, EndSubClassingRestoresTheWindow) {
    scc.EndSubClassing(); // never hooked: nothing
    // GetWindowLongA with GWL_WNDPROC reads the window procedure; equality with the default
    // address shows that no hook is installed.
    EXPECT_EQ(win::GetWindowLongA(hwTarget, win::GWL_WNDPROC), win::DefaultProcAddress());
    scc.NewSetControlHandle(hwTarget);
    EXPECT_NE(win::GetWindowLongA(hwTarget, win::GWL_WNDPROC), win::DefaultProcAddress());
    scc.EndSubClassing();
    scc.EndSubClassing(); // a second time: nothing
    EXPECT_EQ(win::GetWindowLongA(hwTarget, win::GWL_WNDPROC), win::DefaultProcAddress());
    // After unhooking, moves go straight to the window and raise no event.
    moveMouse(&target, 3, 3);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(target.moves, 1);
    // The control can hook again afterwards.
    scc.NewSetControlHandle(hwTarget);
    moveMouse(&target, 4, 4);
    EXPECT_EQ(sink.events.size(), 1u);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(SubclassingTest, ASecondHookOnAHookedControlIsRefused) {
    Target other;
    scc.NewSetControlHandle(hwTarget);
    // A second NewSetControlHandle while hooked shows a critical box and changes nothing, even
    // when it names a different window.
    scc.NewSetControlHandle(win::HandleOf(&other));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "Error in Subclassing.NewSetControlHandle(hwThis As Long):");
    EXPECT_EQ(recorder.boxes[0].prompt,
              "Subclassing is already active.\r\nNewSetControlHandle() therefore will not be executed.");
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbCritical);
    moveMouse(&other, 1, 1);
    EXPECT_TRUE(sink.events.empty()); // the other window is not hooked
    EXPECT_EQ(other.moves, 1);
    moveMouse(&target, 1, 1); // the first hook is still in place
    EXPECT_EQ(sink.events.size(), 1u);
}

TEST_F(SubclassingTest, ARepaintOfTheControlRaisesTheLastMessageAgain) {
    const win::HWND own = win::HandleOf(site->widget());
    // WM_PAINT on the control's own window raises Message again with the last stored message
    // values.
    win::SendMessageA(own, win::WM_PAINT, 0, 0);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].args, message(0, 0, 0, 0)); // before any message: zeros
    scc.NewSetControlHandle(hwTarget);
    // wp MK_LBUTTON and lp packing x 6, y 9; this raises one event and becomes the stored last
    // message.
    win::SendMessageA(hwTarget, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MakeLParam(6, 9));
    win::SendMessageA(own, win::WM_PAINT, 0, 0);
    // Three events: the first paint, the button-down itself, and the repaint of it.
    ASSERT_EQ(sink.events.size(), 3u);
    // 513 is WM_LBUTTONDOWN, and wp 1 is MK_LBUTTON.
    EXPECT_EQ(sink.events[2].args, message(513, 1, (9 << 16) | 6, hwTarget));
    // The values stay after the hook has ended.
    scc.EndSubClassing();
    win::SendMessageA(own, win::WM_PAINT, 0, 0);
    EXPECT_EQ(sink.events.back().args, message(513, 1, (9 << 16) | 6, hwTarget));
}

TEST_F(SubclassingTest, AlwaysThirtyTwoPixelsSquare) {
    // Whatever width and height the host sets, the control stays 32 by 32 pixels, which reads back
    // as 480 twips, or 15 twips per pixel.
    site->SetExtenderProperty("Width", 3000);
    site->SetExtenderProperty("Height", 15);
    EXPECT_EQ(site->widget()->size(), QSize(32, 32));
    EXPECT_EQ(site->ExtenderProperty("Width"), Variant(480.0f)); // 32 pixels in twips
    EXPECT_EQ(site->ExtenderProperty("Height"), Variant(480.0f));
}

TEST_F(SubclassingTest, StopMessageSurvivesSavingAndLoading) {
    testsupport::PropertyChangeRecorder changes(site);
    com::PropertyBag bag;
    site->Save(bag);
    EXPECT_FALSE(bag.contains("StopMessage")); // False is the default
    scc.StopMessage(true);
    // Setting StopMessage reports a property change to the host.
    EXPECT_EQ(changes.keys, QStringList{"StopMessage"});
    site->Save(bag);
    EXPECT_EQ(bag.ReadProperty("StopMessage"), Variant(true));
    // The thread's value is set back to False before loading, so the True read afterwards comes
    // from the bag.
    scc.StopMessage(false);
    auto loaded = com::CreateControl(kProgId, &host, &bag);
    EXPECT_TRUE(SubclassingProxy(loaded).StopMessage());
    // A new placement starts with False.
    auto fresh = com::CreateControl(kProgId, &host);
    EXPECT_FALSE(SubclassingProxy(fresh).StopMessage());
}

TEST_F(SubclassingTest, StopMessageIsOneValueForAllControlsOfTheThread) {
    auto second = com::CreateControl(kProgId, &host);
    // Set through a second control and read through the first: both see True.
    SubclassingProxy(second).StopMessage(true);
    EXPECT_TRUE(scc.StopMessage());
}

TEST_F(SubclassingTest, AnInvalidHandleCountsAsHookedAndReceivesNothing) {
    // 123457 names no window, yet the call raises no box and the control counts as hooked.
    scc.NewSetControlHandle(123457);
    EXPECT_TRUE(recorder.boxes.empty());
    scc.NewSetControlHandle(hwTarget); // still counts as hooked
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].prompt.left(30), "Subclassing is already active.");
    // EndSubClassing clears the hooked state, so the next hook succeeds without a box.
    scc.EndSubClassing();
    scc.NewSetControlHandle(hwTarget);
    EXPECT_EQ(recorder.boxes.size(), 1u);
    moveMouse(&target, 1, 1);
    // Only the real hook on target raised an event.
    EXPECT_EQ(sink.events.size(), 1u);
}

TEST_F(SubclassingTest, WithoutItsOwnWindowTheHandleIsRejected) {
    delete site->widget(); // the control's window is gone
    // Without its own window the control refuses any handle, with a different title from the
    // "already active" box, and the target's procedure stays untouched.
    scc.NewSetControlHandle(hwTarget);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "Error in Subclassing.Public Sub NewSetControlHandle(hwThis As Long)");
    EXPECT_EQ(recorder.boxes[0].prompt,
              "The window handle handed over is invalid.\r\nThe method therefore will not be executed.");
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbCritical);
    EXPECT_EQ(win::GetWindowLongA(hwTarget, win::GWL_WNDPROC), win::DefaultProcAddress());
    scc.NewSetControlHandle(hwTarget); // nothing was stored: the same message, not "already active"
    EXPECT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1].title, recorder.boxes[0].title);
}

TEST_F(SubclassingTest, TwoControlsHookTwoWindowsEachReportingItsOwn) {
    Target second;
    const win::HWND hwSecond = win::HandleOf(&second);
    auto site2 = com::CreateControl(kProgId, &host);
    com::RecordingSink sink2;
    site2->Advise(&sink2);
    SubclassingProxy scc2(site2);
    scc.NewSetControlHandle(hwTarget);
    // Each control keeps its own hooked handle, so hooking a second window from a second control
    // raises no box.
    scc2.NewSetControlHandle(hwSecond);
    EXPECT_TRUE(recorder.boxes.empty());

    moveMouse(&target, 1, 2);
    moveMouse(&second, 3, 4);
    ASSERT_EQ(sink.events.size(), 1u);
    ASSERT_EQ(sink2.events.size(), 1u);
    EXPECT_EQ(sink.events[0].args, message(512, 0, (2 << 16) | 1, hwTarget));
    EXPECT_EQ(sink2.events[0].args, message(512, 0, (4 << 16) | 3, hwSecond));
    EXPECT_EQ(target.moves, 1); // each window's own procedure still runs
    EXPECT_EQ(second.moves, 1);

    // Ending the first hook restores the first window, not the second.
    scc.EndSubClassing();
    EXPECT_EQ(win::GetWindowLongA(hwTarget, win::GWL_WNDPROC), win::DefaultProcAddress());
    EXPECT_NE(win::GetWindowLongA(hwSecond, win::GWL_WNDPROC), win::DefaultProcAddress());
    moveMouse(&target, 1, 2);
    moveMouse(&second, 5, 6);
    // The first sink stays at one event once its hook has ended, while the second sink still
    // receives moves.
    EXPECT_EQ(sink.events.size(), 1u);
    ASSERT_EQ(sink2.events.size(), 2u);
    EXPECT_EQ(sink2.events[1].args, message(512, 0, (6 << 16) | 5, hwSecond));
    // The second control is unhooked and its sink removed here, because TearDown only handles the
    // fixture's own site.
    scc2.EndSubClassing();
    site2->Unadvise(&sink2);
}

TEST_F(SubclassingTest, TwoControlsOnTheSameWindowChainAndUnhookInAnyOrder) {
    auto site2 = com::CreateControl(kProgId, &host);
    com::RecordingSink sink2;
    sink2.onEvent = [&](com::DispId, com::Args&) { log.push_back("second event"); };
    site2->Advise(&sink2);
    SubclassingProxy scc2(site2);
    scc.NewSetControlHandle(hwTarget);
    // The second hook goes on top of the first. It sees each message first and hands it down to
    // the first hook, which passes it on to the window.
    scc2.NewSetControlHandle(hwTarget);
    moveMouse(&target, 1, 1);
    EXPECT_EQ(log, (std::vector<QString>{"second event", "event 512", "window 1,1"}));
    // The lower hook ends first: the upper one goes on and still reaches the window.
    scc.EndSubClassing();
    log.clear();
    moveMouse(&target, 2, 2);
    EXPECT_EQ(log, (std::vector<QString>{"second event", "window 2,2"}));
    scc2.EndSubClassing();
    // With both hooks gone the default procedure is back, even though the lower hook ended first.
    EXPECT_EQ(win::GetWindowLongA(hwTarget, win::GWL_WNDPROC), win::DefaultProcAddress());
    site2->Unadvise(&sink2);
}

TEST_F(SubclassingTest, AControlDestroyedWhileHookedEndsItsHook) {
    scc.NewSetControlHandle(hwTarget);
    moveMouse(&target, 1, 1);
    EXPECT_EQ(sink.events.size(), 1u);
    // The sink is removed before the release, so only the effect on the window is observed.
    site->Unadvise(&sink);
    scc.reset();
    site.reset(); // the host releases the control without EndSubClassing
    // Releasing the proxy and the site put the window procedure back; later moves reach the window
    // and raise no event.
    EXPECT_EQ(win::GetWindowLongA(hwTarget, win::GWL_WNDPROC), win::DefaultProcAddress());
    moveMouse(&target, 2, 2);
    EXPECT_EQ(target.moves, 2);
    EXPECT_EQ(sink.events.size(), 1u);
}

TEST_F(SubclassingTest, AHandlerThatReleasesTheControlDuringTheEventIsSafe) {
    scc.NewSetControlHandle(hwTarget);
    // The handler drops every reference to the control while its own event is still running.
    sink.onEvent = [&](com::DispId, com::Args&) {
        site->Unadvise(&sink);
        scc.reset();
        site.reset();
    };
    moveMouse(&target, 1, 1);
    EXPECT_EQ(target.moves, 1); // the message still reaches the window
    // The hook was removed even though the control went away in the middle of an event.
    EXPECT_EQ(win::GetWindowLongA(hwTarget, win::GWL_WNDPROC), win::DefaultProcAddress());
}

TEST_F(SubclassingTest, AnErrorInTheHostsHandlerIsShownAndTheWindowGoesOn) {
    scc.NewSetControlHandle(hwTarget);
    // vb::raise throws from inside the host's handler.
    sink.onEvent = [](com::DispId, com::Args&) { vb::raise(vb::errDivisionByZero); };
    moveMouse(&target, 1, 1);
    // The control shows the error in one box instead of letting it escape, and the move still
    // reaches the window.
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(recorder.boxes[0].prompt.contains("Division by zero"));
    EXPECT_EQ(target.moves, 1);
}
