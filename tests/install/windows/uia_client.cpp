// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tests/install/windows/uia_client.h"

#include <cstdio>

namespace uia {
namespace {

const char* controlTypeName(int id) {
    static const char* const names[] = {
        "Button",      "Calendar",    "CheckBox",  "ComboBox", "Edit",     "Hyperlink",
        "Image",       "ListItem",    "List",      "Menu",     "MenuBar",  "MenuItem",
        "ProgressBar", "RadioButton", "ScrollBar", "Slider",   "Spinner",  "StatusBar",
        "Tab",         "TabItem",     "Text",      "ToolBar",  "ToolTip",  "Tree",
        "TreeItem",    "Custom",      "Group",     "Thumb",    "DataGrid", "DataItem",
        "Document",    "SplitButton", "Window",    "Pane",     "Header",   "HeaderItem",
        "Table",       "TitleBar",    "Separator"};
    const int at = id - 50000;
    return at >= 0 && at < int(sizeof names / sizeof *names) ? names[at] : "?";
}

} // namespace

std::string utf8(const wchar_t* text, int length) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    if (length < 0 && !out.empty())
        out.pop_back(); // the terminating zero
    return out;
}

bool TClient::load() {
    m_dll = ::LoadLibraryW(L"uiautomationcore.dll");
    if (!m_dll) {
        std::printf("uia: no uiautomationcore.dll\n");
        return false;
    }
    bool all = true;
    const auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            reinterpret_cast<void*>(::GetProcAddress(m_dll, name)));
        if (!function) {
            std::printf("uia: uiautomationcore.dll has no %s\n", name);
            all = false;
        }
    };
    find(NodeFromHandle, "UiaNodeFromHandle");
    find(NodeRelease, "UiaNodeRelease");
    find(GetPropertyValue, "UiaGetPropertyValue");
    find(Navigate, "UiaNavigate");
    find(NodeFromVariant, "UiaHUiaNodeFromVariant");
    NodeFromFocus = reinterpret_cast<uia::NodeFromFocus>(
        reinterpret_cast<void*>(::GetProcAddress(m_dll, "UiaNodeFromFocus")));
    return all;
}

HUIANODE TClient::firstFound(const TCachedAsk& ask) {
    UiaCondition all{True};
    UiaCacheRequest request{&all, Element, nullptr, 0, nullptr, 0, ModeFull};
    SAFEARRAY* data = nullptr;
    BSTR tree = nullptr;
    const HRESULT status = ask(&all, &request, &data, &tree);
    ::SysFreeString(tree);
    HUIANODE found = nullptr;
    if (!data)
        return found;
    // The first element of the requested data is the node found, if any.
    if (SUCCEEDED(status)) {
        LONG at[2] = {0, 0};
        ::SafeArrayGetLBound(data, 1, &at[0]);
        ::SafeArrayGetLBound(data, 2, &at[1]);
        VARIANT element;
        ::VariantInit(&element);
        if (SUCCEEDED(::SafeArrayGetElement(data, at, &element)))
            NodeFromVariant(&element, &found);
        ::VariantClear(&element);
    }
    ::SafeArrayDestroy(data);
    return found;
}

HUIANODE TClient::navigate(HUIANODE node, NavigateDirection direction) {
    return firstFound(
        [&](UiaCondition* all, UiaCacheRequest* request, SAFEARRAY** data, BSTR* tree) {
            return Navigate(node, direction, all, request, data, tree);
        });
}

HUIANODE TClient::focus() {
    if (!NodeFromFocus)
        return nullptr;
    return firstFound([&](UiaCondition*, UiaCacheRequest* request, SAFEARRAY** data, BSTR* tree) {
        return NodeFromFocus(request, data, tree);
    });
}

std::string TClient::text(HUIANODE node, PROPERTYID property, HRESULT* status) {
    VARIANT value;
    ::VariantInit(&value);
    const HRESULT hr = GetPropertyValue(node, property, &value);
    if (status)
        *status = hr;
    std::string out;
    if (SUCCEEDED(hr)) {
        if (value.vt == VT_BSTR && value.bstrVal)
            out = utf8(value.bstrVal, static_cast<int>(::SysStringLen(value.bstrVal)));
        else if (value.vt == VT_I4)
            out = std::to_string(value.lVal);
        else if (value.vt == VT_BOOL)
            out = value.boolVal ? "true" : "false";
    }
    ::VariantClear(&value);
    return out;
}

std::string TClient::line(HUIANODE node) {
    std::string states;
    const auto add = [&](const char* state) {
        states += states.empty() ? "" : " ";
        states += state;
    };
    const std::string toggle = text(node, ToggleToggleStateProperty);
    if (toggle == "0")
        add("off");
    else if (toggle == "1")
        add("on");
    else if (toggle == "2")
        add("mixed");
    if (text(node, HasKeyboardFocusProperty) == "true")
        add("focused");
    if (text(node, IsEnabledProperty) == "false")
        add("disabled");
    if (text(node, ValueIsReadOnlyProperty) == "true")
        add("read-only");
    if (text(node, IsOffscreenProperty) == "true")
        add("offscreen");
    // What a reader adds after the name: the description, and a help text if it says more.
    std::string description = text(node, FullDescriptionProperty);
    const std::string help = text(node, HelpTextProperty);
    if (!help.empty() && help != description)
        description += (description.empty() ? "" : " / ") + help;
    const std::string type = text(node, ControlTypeProperty);
    return std::string(type.empty() ? "?" : controlTypeName(std::stoi(type))) + '\t' +
           text(node, NameProperty) + '\t' + text(node, ValueValueProperty) + '\t' + states + '\t' +
           description;
}

void TWalk::from(HUIANODE node, int depth) {
    ++Nodes;
    Visit(node, depth);
    if (depth > 40 || Nodes > 5000) {
        std::printf("uia: the tree goes on past %d nodes or 40 levels\n", Nodes);
        ++Faults;
        return;
    }
    HUIANODE child = Client.navigate(node, FirstChild);
    if (child) {
        if (HUIANODE before = Client.navigate(child, PreviousSibling)) {
            std::printf("uia: something comes before a first child\n");
            ++Faults;
            Client.NodeRelease(before);
        }
    }
    while (child) {
        from(child, depth + 1);
        HUIANODE next = Client.navigate(child, NextSibling);
        Client.NodeRelease(child);
        child = next;
    }
}

} // namespace uia
