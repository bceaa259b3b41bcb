/*
 * Finds line and word boundaries in UTF-8 text with ICU. Both public queries take the language's
 * iterator from a cache, creating it on first use, and pass it to Boundaries, which attaches the
 * text, collects the offsets and detaches it again. The iterators are therefore shared state that
 * each call changes. ForbiddenAtLineStart stands apart: it looks up a single character's
 * line-break class and needs no iterator.
 */
#include "platform/text/TextBreaker.h"

#include <stdexcept>
#include <string>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

namespace vel {

struct TextBreaker::Iterators {
    std::map<TextLanguage, std::unique_ptr<icu::BreakIterator>> line, word;
};

namespace {

using Factory = icu::BreakIterator* (*)(const icu::Locale&, UErrorCode&);

// Only a successfully created iterator is stored, so a failure throws again on the next request
// for that language.
icu::BreakIterator& Get(std::map<TextLanguage, std::unique_ptr<icu::BreakIterator>>& cache, TextLanguage language,
                        Factory make, const char* kind) {
    auto it = cache.find(language);
    if (it != cache.end()) return *it->second;
    UErrorCode status = U_ZERO_ERROR;
    std::string locale(IcuLocale(language));
    std::unique_ptr<icu::BreakIterator> iterator(make(icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status) || !iterator)
        throw std::runtime_error(std::string("text breaks: ICU has no ") + kind + " iterator for \"" + locale +
                                 "\": " + u_errorName(status));
    return *cache.emplace(language, std::move(iterator)).first->second;
}

// Runs ICU over the UTF-8 bytes in place: the offsets it reports are byte offsets.
std::vector<std::size_t> Boundaries(icu::BreakIterator& iterator, std::string_view utf8) {
    std::vector<std::size_t> out;
    if (utf8.empty()) return out;
    UErrorCode status = U_ZERO_ERROR;
    // The length is passed explicitly because the view need not end in a null byte.
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("text breaks: ICU cannot read the text: ") + u_errorName(status));
    iterator.setText(text, status);
    if (U_SUCCESS(status)) {
        // setText leaves the iterator at offset 0, so next() starts with the first boundary after
        // it; the boundary at the end of the text is dropped. "Hi there" gives 3 for lines, and 2
        // and 3 for words.
        for (int32_t at = iterator.next(); at != icu::BreakIterator::DONE; at = iterator.next())
            if (at > 0 && static_cast<std::size_t>(at) < utf8.size()) out.push_back(static_cast<std::size_t>(at));
    }
    // The iterator keeps a pointer to the UText: detach it before the text goes away.
    UErrorCode reset = U_ZERO_ERROR;
    UText* empty = utext_openUTF8(nullptr, "", 0, &reset);
    iterator.setText(empty, reset);
    utext_close(empty);
    utext_close(text);
    // Reported only after both texts are closed, so a failure leaks neither. The detaching above
    // uses its own status and cannot hide this one.
    if (U_FAILURE(status)) throw std::runtime_error(std::string("text breaks: ICU failed: ") + u_errorName(status));
    return out;
}

}  // namespace

TextBreaker::TextBreaker() : iterators_(std::make_unique<Iterators>()) {}
// Defined here because destroying the unique_ptr needs the complete Iterators type, which the
// header only declares.
TextBreaker::~TextBreaker() = default;

std::vector<std::size_t> TextBreaker::LineBreaks(std::string_view utf8, TextLanguage language) {
    return Boundaries(Get(iterators_->line, language, &icu::BreakIterator::createLineInstance, "line"), utf8);
}

std::vector<std::size_t> TextBreaker::WordBoundaries(std::string_view utf8, TextLanguage language) {
    return Boundaries(Get(iterators_->word, language, &icu::BreakIterator::createWordInstance, "word"), utf8);
}

// Decides by class alone, whatever the language: ")" and "!" are forbidden, while "(" and "a" are
// allowed.
bool TextBreaker::ForbiddenAtLineStart(char32_t codePoint) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(codePoint), UCHAR_LINE_BREAK)) {
        case U_LB_CLOSE_PUNCTUATION:
        case U_LB_CLOSE_PARENTHESIS:
        case U_LB_NONSTARTER:
        case U_LB_CONDITIONAL_JAPANESE_STARTER:
        case U_LB_EXCLAMATION:
        case U_LB_INFIX_NUMERIC:
        case U_LB_COMBINING_MARK:
        case U_LB_ZWJ:
        case U_LB_GLUE:
            return true;
        default:
            return false;
    }
}

}  // namespace vel
