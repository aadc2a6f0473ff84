// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// What a screen reader gets from a window through UI Automation, asked from another process as
// a reader asks, through the flat client API (Wine has no UI Automation client object).
//
//   uia_probe window CAPTION    the shown window of that caption as its own node tells it:
//                               control type, name, value, states and description,
//                               tab-separated, and whose provider answers (framework, class,
//                               automation id); then properties no control has and the way out
//                               above the window
//   uia_probe tree CAPTION      the same for every control below it, one a line, indented by
//                               depth, each asked properties it has not, then the control that
//                               has the keyboard focus (Wine 8's client cannot: scripts/
//                               windows.sh)
//   uia_probe patterns CAPTION  the grid and text patterns' questions, each out of range
//
// window and tree ask the pattern questions in a process of their own, which a client that
// lacks them may end, and exit 1 where the window stops answering or its program ends.
// Texts are printed as UTF-8.
#include "tests/install/windows/uia_client.h"
#include "tests/install/windows/window_text.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The shown window of that caption with a size of its own.
HWND windowOf(const std::wstring& caption) {
    struct TSearch {
        const std::wstring& Caption;
        HWND Found = nullptr;
    } search{caption};
    ::EnumWindows(
        [](HWND window, LPARAM data) {
            auto& s = *reinterpret_cast<TSearch*>(data);
            RECT frame{};
            if (::IsWindowVisible(window) && ::GetWindowRect(window, &frame) &&
                frame.right > frame.left && titleOf(window) == s.Caption) {
                s.Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Properties no control has: each is answered, with an error or nothing.
int askOutOfRange(uia::TClient& client, uia::HUIANODE node) {
    int asked = 0;
    for (const uia::PROPERTYID property : {0, -1, 29999, 35000, INT_MAX, INT_MIN}) {
        HRESULT status = S_OK;
        client.text(node, property, &status);
        ++asked;
    }
    return asked;
}

template <typename F> bool lookUp(HMODULE dll, F& function, const char* name) {
    function = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(dll, name)));
    if (!function)
        std::printf("uia_probe: uiautomationcore.dll has no %s\n", name);
    return function != nullptr;
}

struct TPatterns {
    uia::GetPatternProvider PatternOf = nullptr;
    uia::PatternRelease PatternRelease = nullptr;
    uia::GridGetItem GridItem = nullptr;
    uia::TextGetDocumentRange DocumentRange = nullptr;
    uia::TextRangeRelease RangeRelease = nullptr;
    uia::TextRangeMove Move = nullptr;
    uia::TextRangeMoveEndpointByUnit MoveEnd = nullptr;
    uia::TextRangeGetText TextOf = nullptr;
    uia::TextRangeExpandToEnclosingUnit Expand = nullptr;

    bool load(HMODULE dll) {
        return lookUp(dll, PatternOf, "UiaGetPatternProvider") &&
               lookUp(dll, PatternRelease, "UiaPatternRelease") &&
               lookUp(dll, GridItem, "GridPattern_GetItem") &&
               lookUp(dll, DocumentRange, "TextPattern_get_DocumentRange") &&
               lookUp(dll, RangeRelease, "UiaTextRangeRelease") &&
               lookUp(dll, Move, "TextRange_Move") &&
               lookUp(dll, MoveEnd, "TextRange_MoveEndpointByUnit") &&
               lookUp(dll, TextOf, "TextRange_GetText") &&
               lookUp(dll, Expand, "TextRange_ExpandToEnclosingUnit");
    }

    // Cells before the first row and column and past the last ones.
    int askGrid(uia::TClient& client, uia::HUIANODE node, const std::string& name) {
        const int rows = std::atoi(client.text(node, uia::GridRowCountProperty).c_str());
        const int columns = std::atoi(client.text(node, uia::GridColumnCountProperty).c_str());
        std::printf("grid\t%s\t%d rows, %d columns\n", name.c_str(), rows, columns);
        uia::HUIAPATTERNOBJECT grid = nullptr;
        if (FAILED(PatternOf(node, uia::GridPattern, &grid)) || !grid)
            return 0;
        const int cells[][2] = {{-1, 0},      {0, -1},      {-1, -1},
                                {rows, 0},    {0, columns}, {rows, columns},
                                {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
        for (const auto& cell : cells) {
            uia::HUIANODE item = nullptr;
            const HRESULT hr = GridItem(grid, cell[0], cell[1], &item);
            std::printf("grid\t%s\titem %d, %d: 0x%08lx%s\n", name.c_str(), cell[0], cell[1],
                        static_cast<unsigned long>(hr), item ? ", a cell" : "");
            if (item)
                client.NodeRelease(item);
        }
        PatternRelease(grid);
        return int(sizeof cells / sizeof *cells);
    }

    // Moves and ends far before and past the text, and texts of no and of any length.
    int askText(uia::HUIANODE node, const std::string& name) {
        std::printf("text\t%s\n", name.c_str());
        uia::HUIAPATTERNOBJECT text = nullptr;
        uia::HUIATEXTRANGE range = nullptr;
        int asked = 0;
        if (SUCCEEDED(PatternOf(node, uia::TextPattern, &text)) && text &&
            SUCCEEDED(DocumentRange(text, &range)) && range) {
            int moved = 0;
            for (const int count : {INT_MIN, -1000000, 1000000, INT_MAX}) {
                const HRESULT hr = Move(range, uia::Character, count, &moved);
                std::printf("text\t%s\tmove %d: 0x%08lx, moved %d\n", name.c_str(), count,
                            static_cast<unsigned long>(hr), moved);
                ++asked;
            }
            for (const auto end : {uia::Start, uia::End}) {
                for (const int count : {INT_MIN, INT_MAX}) {
                    const HRESULT hr = MoveEnd(range, end, uia::Word, count, &moved);
                    std::printf("text\t%s\tend %d by %d: 0x%08lx, moved %d\n", name.c_str(),
                                int(end), count, static_cast<unsigned long>(hr), moved);
                    ++asked;
                }
            }
            Expand(range, uia::Line);
            for (const int length : {-2, -1, 0, INT_MAX}) {
                BSTR got = nullptr;
                const HRESULT hr = TextOf(range, length, &got);
                std::printf("text\t%s\ttext of %d: 0x%08lx, %u characters\n", name.c_str(), length,
                            static_cast<unsigned long>(hr), got ? ::SysStringLen(got) : 0u);
                ::SysFreeString(got);
                ++asked;
            }
            RangeRelease(range);
        }
        if (text)
            PatternRelease(text);
        return asked;
    }
};

// The pattern questions of every grid and text in the tree. The client is first asked for a
// pattern the window has not, so that a client without patterns shows it at once.
int askPatterns(uia::TClient& client, uia::HUIANODE root) {
    TPatterns patterns;
    if (!patterns.load(client.dll()))
        return 1;
    std::printf("uia_probe: asking the window for a grid\n");
    std::fflush(stdout); // what was asked shows, whatever ends the asking
    uia::HUIAPATTERNOBJECT none = nullptr;
    patterns.PatternOf(root, uia::GridPattern, &none);
    if (none)
        patterns.PatternRelease(none);
    int asked = 0;
    uia::TWalk walk{client, [&](uia::HUIANODE node, int) {
                        const std::string name = client.text(node, uia::NameProperty);
                        if (client.text(node, uia::IsGridPatternAvailableProperty) == "true")
                            asked += patterns.askGrid(client, node, name);
                        if (client.text(node, uia::IsTextPatternAvailableProperty) == "true")
                            asked += patterns.askText(node, name);
                        std::fflush(stdout);
                    }};
    walk.from(root);
    std::printf("uia_probe: %d pattern questions answered\n", asked);
    return walk.Faults ? 1 : 0;
}

// The pattern questions in a process of their own.
void askPatternsApart(const std::wstring& caption) {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" patterns \"" + caption + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    std::fflush(stdout);
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &child)) {
        std::printf("uia_probe: the pattern questions could not start\n");
        return;
    }
    DWORD status = STILL_ACTIVE;
    if (::WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(child.hProcess, &status);
    else
        ::TerminateProcess(child.hProcess, 1);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    if (status != 0)
        std::printf("uia_probe: the pattern questions ended their process with 0x%08lx: the "
                    "client cannot ask them\n",
                    static_cast<unsigned long>(status));
}

// The program still runs and its window still answers by its name.
bool lives(uia::TClient& client, HWND window, const std::wstring& caption) {
    DWORD id = 0;
    ::GetWindowThreadProcessId(window, &id);
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
    const bool running = process && ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    if (process)
        ::CloseHandle(process);
    uia::HUIANODE root = nullptr;
    bool answers = false;
    if (running && SUCCEEDED(client.NodeFromHandle(window, &root)) && root) {
        answers = client.text(root, uia::NameProperty) == uia::utf8(caption.c_str());
        client.NodeRelease(root);
    }
    std::printf("uia_probe: the program %s, its window %s\n", running ? "runs" : "HAS ENDED",
                answers ? "answers by its name" : "DOES NOT ANSWER");
    return running && answers;
}

int probe(const std::wstring& mode, const std::wstring& caption) {
    uia::TClient client;
    if (!client.load())
        return 1;
    const HWND window = windowOf(caption);
    uia::HUIANODE root = nullptr;
    if (!window || FAILED(client.NodeFromHandle(window, &root)) || !root) {
        std::printf("uia_probe: no window of that caption answers\n");
        return 1;
    }
    if (mode == L"patterns") {
        // A function the client lacks may raise an exception: the process ends with its code at
        // once, where a debugger would otherwise be started and wait.
        ::SetUnhandledExceptionFilter([](EXCEPTION_POINTERS* error) -> LONG {
            std::fflush(stdout);
            ::TerminateProcess(::GetCurrentProcess(), error->ExceptionRecord->ExceptionCode);
            return EXCEPTION_EXECUTE_HANDLER;
        });
        const int faults = askPatterns(client, root);
        client.NodeRelease(root);
        return faults;
    }
    int asked = 0;
    uia::TWalk walk{client, [&](uia::HUIANODE node, int depth) {
                        std::printf("%*s%s\n", depth * 2, "", client.line(node).c_str());
                        if (depth > 0)
                            asked += askOutOfRange(client, node);
                        std::fflush(stdout); // what was read shows, whatever stops the walk
                    }};
    if (mode == L"tree") {
        walk.from(root);
        uia::HUIANODE focus = client.focus();
        std::printf("uia_probe: the focus is on %s\n",
                    focus ? client.line(focus).c_str() : "nothing a client can name");
        if (focus)
            client.NodeRelease(focus);
    } else {
        walk.Visit(root, 0);
    }
    // Whose provider answers: the window's own framework, or the system's stand-in for a
    // window that offers none.
    std::printf("uia_probe: provided by %s: %s, %s\n",
                client.text(root, uia::FrameworkIdProperty).c_str(),
                client.text(root, uia::ClassNameProperty).c_str(),
                client.text(root, uia::AutomationIdProperty).c_str());
    asked += askOutOfRange(client, root);
    // The way out above the window: the desktop.
    if (uia::HUIANODE above = client.navigate(root, uia::Parent))
        client.NodeRelease(above);
    ++asked;
    std::printf("uia_probe: %d questions out of range answered\n", asked);
    client.NodeRelease(root);
    askPatternsApart(caption);
    return lives(client, window, caption) && !walk.Faults ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int status = 2;
    const std::wstring mode = argc == 3 ? argv[1] : L"";
    if (mode == L"window" || mode == L"tree" || mode == L"patterns") {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        status = probe(mode, argv[2]);
        ::CoUninitialize();
    } else {
        std::fputs("usage: uia_probe window|tree|patterns CAPTION\n", stderr);
    }
    std::fflush(stdout);
    return status;
}
