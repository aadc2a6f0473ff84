// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A list of texts kept end to end in one buffer: a catalogue of 65,535 series costs two
// allocations per list instead of one per text. Texts are read as string views, valid until
// the list changes.
class TStringList {
public:
    // Holds a list and an index rather than a pointer, because the texts have no objects of their
    // own in the buffer; dereferencing builds a view by value. The list must outlive it at the
    // same address.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const TStringList* list, std::size_t index) : m_list(list), m_index(index) {}

        std::string_view operator*() const { return (*m_list)[m_index]; }
        std::string_view operator[](difference_type n) const {
            return (*m_list)[m_index + static_cast<std::size_t>(n)];
        }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        const_iterator& operator--() {
            --m_index;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --m_index;
            return before;
        }
        // A negative n wraps in the cast and the unsigned addition wraps back: from index 5,
        // adding -2 gives 3.
        const_iterator& operator+=(difference_type n) {
            m_index += static_cast<std::size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            m_index -= static_cast<std::size_t>(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.m_index) -
                   static_cast<difference_type>(b.m_index);
        }
        // Only the indexes are compared, so both iterators must come from the same list.
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.m_index == b.m_index;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.m_index <=> b.m_index;
        }

    private:
        const TStringList* m_list = nullptr;
        std::size_t m_index = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    TStringList() = default;
    TStringList(std::initializer_list<std::string_view> texts) {
        for (std::string_view t : texts)
            push_back(t);
    }

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }

    // Has no range check: i must be below size(). For "ab", "" and "cde" the ends are 2, 2 and 5,
    // so text 2 starts at 2 with length 3 and text 1 is empty.
    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_bytes.data() + begin, m_ends[i] - begin);
    }
    std::string_view at(std::size_t i) const {
        if (i >= size())
            throw std::out_of_range("TStringList index out of range");
        return (*this)[i];
    }
    // On an empty list size() - 1 wraps, so front and back need at least one text.
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(std::string_view text) {
        m_bytes.append(text);
        m_ends.push_back(m_bytes.size());
    }
    void emplace_back(std::string_view text) { push_back(text); }

    // Appends a text of the given length that fill writes in place; when fill throws, nothing
    // is appended.
    template <typename Fill> void appendFilled(std::size_t length, Fill&& fill) {
        const std::size_t before = m_bytes.size();
        m_bytes.resize(before + length);
        try {
            // The pointer is taken after resize, which may move the buffer; fill may write length
            // bytes from it and no more.
            fill(m_bytes.data() + before);
        } catch (...) {
            // A text begins at the last recorded end, so bytes left here would become the head of
            // the next text.
            m_bytes.resize(before);
            throw;
        }
        m_ends.push_back(m_bytes.size());
    }

    void reserve(std::size_t texts, std::size_t bytes = 0) {
        m_ends.reserve(texts);
        if (bytes > 0)
            m_bytes.reserve(bytes);
    }
    void clear() {
        m_bytes.clear();
        m_ends.clear();
    }

    friend bool operator==(const TStringList& a, const TStringList& b) {
        // The offsets matter as well as the bytes: "ab", "c" and "a", "bc" both join to abc, but
        // end at 2, 3 and 1, 3.
        return a.m_ends == b.m_ends && a.m_bytes == b.m_bytes;
    }

private:
    std::string m_bytes;
    std::vector<std::size_t> m_ends; // one past each text's last byte
};
