// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// The few parts of UI Automation's flat client API (uiautomationcore.dll) that the probe asks,
// declared from the API's public documentation: MinGW-w64 declares none of them, and its
// import library lacks the DLL, so the functions are looked up as the DLL is loaded.
#include <windows.h>

#include <oleauto.h>

#include <functional>
#include <string>

namespace uia {

using HUIANODE = void*;
using HUIAPATTERNOBJECT = void*;
using HUIATEXTRANGE = void*;
using PROPERTYID = int;
using PATTERNID = int;

enum NavigateDirection : int {
    Parent = 0,
    NextSibling = 1,
    PreviousSibling = 2,
    FirstChild = 3,
    LastChild = 4
};
enum TreeScope : int { Element = 1, Children = 2, Descendants = 4 };
enum ConditionType : int { True = 0, False = 1 };
enum AutomationElementMode : int { ModeNone = 0, ModeFull = 1 };
enum TextUnit : int { Character = 0, Word = 1, Line = 3, Document = 6 };
enum TextPatternRangeEndpoint : int { Start = 0, End = 1 };

struct UiaCondition {
    ConditionType ConditionType;
};

struct UiaCacheRequest {
    UiaCondition* pViewCondition;
    TreeScope Scope;
    PROPERTYID* pProperties;
    int cProperties;
    PATTERNID* pPatterns;
    int cPatterns;
    AutomationElementMode automationElementMode;
};

// Property identifiers.
inline constexpr PROPERTYID ControlTypeProperty = 30003;
inline constexpr PROPERTYID LocalizedControlTypeProperty = 30004;
inline constexpr PROPERTYID NameProperty = 30005;
inline constexpr PROPERTYID AutomationIdProperty = 30011;
inline constexpr PROPERTYID ClassNameProperty = 30012;
inline constexpr PROPERTYID HasKeyboardFocusProperty = 30008;
inline constexpr PROPERTYID IsEnabledProperty = 30010;
inline constexpr PROPERTYID HelpTextProperty = 30013;
inline constexpr PROPERTYID IsOffscreenProperty = 30022;
inline constexpr PROPERTYID FrameworkIdProperty = 30024;
inline constexpr PROPERTYID IsGridPatternAvailableProperty = 30030;
inline constexpr PROPERTYID IsTextPatternAvailableProperty = 30040;
inline constexpr PROPERTYID IsValuePatternAvailableProperty = 30043;
inline constexpr PROPERTYID ValueValueProperty = 30045;
inline constexpr PROPERTYID ValueIsReadOnlyProperty = 30046;
inline constexpr PROPERTYID GridRowCountProperty = 30062;
inline constexpr PROPERTYID GridColumnCountProperty = 30063;
inline constexpr PROPERTYID ToggleToggleStateProperty = 30086;
inline constexpr PROPERTYID FullDescriptionProperty = 30159;

// Pattern identifiers.
inline constexpr PATTERNID GridPattern = 10006;
inline constexpr PATTERNID TextPattern = 10014;

// The functions, as the DLL exports them.
using NodeFromHandle = HRESULT(WINAPI*)(HWND, HUIANODE*);
using NodeRelease = BOOL(WINAPI*)(HUIANODE);
using GetPropertyValue = HRESULT(WINAPI*)(HUIANODE, PROPERTYID, VARIANT*);
using Navigate = HRESULT(WINAPI*)(HUIANODE, NavigateDirection, UiaCondition*, UiaCacheRequest*,
                                  SAFEARRAY**, BSTR*);
using HUiaNodeFromVariant = HRESULT(WINAPI*)(VARIANT*, HUIANODE*);
using NodeFromFocus = HRESULT(WINAPI*)(UiaCacheRequest*, SAFEARRAY**, BSTR*);
using GetReservedNotSupportedValue = HRESULT(WINAPI*)(IUnknown**);
using GetPatternProvider = HRESULT(WINAPI*)(HUIANODE, PATTERNID, HUIAPATTERNOBJECT*);
using PatternRelease = BOOL(WINAPI*)(HUIAPATTERNOBJECT);
using GridGetItem = HRESULT(WINAPI*)(HUIAPATTERNOBJECT, int, int, HUIANODE*);
using TextGetDocumentRange = HRESULT(WINAPI*)(HUIAPATTERNOBJECT, HUIATEXTRANGE*);
using TextRangeRelease = BOOL(WINAPI*)(HUIATEXTRANGE);
using TextRangeMove = HRESULT(WINAPI*)(HUIATEXTRANGE, TextUnit, int, int*);
using TextRangeMoveEndpointByUnit = HRESULT(WINAPI*)(HUIATEXTRANGE, TextPatternRangeEndpoint,
                                                     TextUnit, int, int*);
using TextRangeGetText = HRESULT(WINAPI*)(HUIATEXTRANGE, int, BSTR*);
using TextRangeExpandToEnclosingUnit = HRESULT(WINAPI*)(HUIATEXTRANGE, TextUnit);

// The functions the walk asks, looked up in the DLL.
class TClient {
public:
    bool load(); // says what it lacks
    HMODULE dll() const { return m_dll; }

    // The node next to this one in that direction, or none.
    HUIANODE navigate(HUIANODE node, NavigateDirection direction);
    // A property as text ("true" or "false" for a yes or no, a number in decimal), empty where
    // the control has none; the call's status where asked.
    std::string text(HUIANODE node, PROPERTYID property, HRESULT* status = nullptr);
    // The control as a reader tells it: control type, name, value, states and description,
    // tab-separated.
    std::string line(HUIANODE node);
    // The node that has the keyboard focus, or none; the client may lack the question.
    HUIANODE focus();

    NodeFromHandle NodeFromHandle = nullptr;
    NodeRelease NodeRelease = nullptr;
    GetPropertyValue GetPropertyValue = nullptr;
    Navigate Navigate = nullptr;
    HUiaNodeFromVariant NodeFromVariant = nullptr;
    NodeFromFocus NodeFromFocus = nullptr; // optional

private:
    // A question answered with a cache request's data: the condition and request it is asked
    // with, and where the data and tree go.
    using TCachedAsk = std::function<HRESULT(UiaCondition*, UiaCacheRequest*, SAFEARRAY**, BSTR*)>;
    // The node that the first element of the answer's data holds, or none; frees the data.
    HUIANODE firstFound(const TCachedAsk& ask);

    HMODULE m_dll = nullptr;
};

// Every node of the tree at and below one, depth first, as a reader's review walks it. Each
// list of children is asked at both ends: nothing may come before the first child, and the
// walk asks past the last one and below each leaf.
struct TWalk {
    TClient& Client;
    std::function<void(HUIANODE, int)> Visit; // the node and its depth
    int Nodes = 0;
    int Faults = 0; // said as found

    void from(HUIANODE node, int depth = 0);
};

// Text as UTF-8.
std::string utf8(const wchar_t* text, int length = -1);

} // namespace uia
