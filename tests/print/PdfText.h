// Reading printed PDF files back for the print tests: the page texts laid
// out as on paper (pdftotext -layout) and every word with its box
// (pdftotext -bbox), through poppler's tools started with an argument list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/Archivos.h"
#include "support/TestSupport.h"

namespace qsr::test {

// Page texts, one string per page.
inline std::vector<std::string> PdfPages(const std::filesystem::path& pdf) {
    const std::filesystem::path out = pdf.string() + ".txt";
    std::filesystem::remove(out);
    ExecCmd(std::vector<std::string>{"pdftotext", "-layout", pdf.string(), out.string()}, 0, -1, 0);
    const std::string text = ReadFileBytes(out);
    std::vector<std::string> pages;
    std::string::size_type start = 0;
    for (;;) {
        const auto ff = text.find('\f', start);
        if (ff == std::string::npos) break;
        pages.push_back(text.substr(start, ff - start));
        start = ff + 1;
    }
    return pages;
}

inline std::string PdfText(const std::filesystem::path& pdf) {
    std::string all;
    for (const auto& p : PdfPages(pdf)) all += p + "\f";
    return all;
}

// A word and its box in points from the page's top-left corner.
struct PdfWord {
    int page = 0;  // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

inline std::string PdfUnescape(std::string s) {
    const std::pair<const char*, const char*> ents[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : ents) {
        std::string::size_type at = 0;
        const std::string f = from;
        while ((at = s.find(f, at)) != std::string::npos) {
            s.replace(at, f.size(), to);
            at += std::string(to).size();
        }
    }
    return s;
}

inline double PdfAttr(const std::string& tag, const char* name) {
    const auto at = tag.find(std::string(name) + "=\"");
    if (at == std::string::npos) return 0;
    return std::stod(tag.substr(at + std::string(name).size() + 2));
}

inline std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf) {
    const std::filesystem::path out = pdf.string() + ".html";
    std::filesystem::remove(out);
    ExecCmd(std::vector<std::string>{"pdftotext", "-bbox", pdf.string(), out.string()}, 0, -1, 0);
    const std::string html = ReadFileBytes(out);
    std::vector<PdfWord> words;
    int page = 0;
    std::string::size_type pos = 0;
    for (;;) {
        const auto p = html.find("<page", pos);
        const auto w = html.find("<word", pos);
        if (w == std::string::npos) break;
        if (p != std::string::npos && p < w) {
            ++page;
            pos = p + 5;
            continue;
        }
        const auto close = html.find('>', w);
        const auto end = html.find("</word>", close);
        const std::string tag = html.substr(w, close - w);
        PdfWord word;
        word.page = page;
        word.xMin = PdfAttr(tag, "xMin");
        word.yMin = PdfAttr(tag, "yMin");
        word.xMax = PdfAttr(tag, "xMax");
        word.yMax = PdfAttr(tag, "yMax");
        word.text = PdfUnescape(html.substr(close + 1, end - close - 1));
        words.push_back(word);
        pos = end;
    }
    return words;
}

// The words equal to text, in reading order.
inline std::vector<PdfWord> FindWords(const std::vector<PdfWord>& words, const std::string& text) {
    std::vector<PdfWord> found;
    for (const auto& w : words)
        if (w.text == text) found.push_back(w);
    return found;
}

}  // namespace qsr::test
