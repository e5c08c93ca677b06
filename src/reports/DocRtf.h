// Producing one document from a template and opening it: the merged file
// gets a name of its own in the user's temporary folder, the template is
// merged with the document fields (MergeRtf) and the result is opened in
// the word processor: the one the clerk chose ([Config] Word), else the
// desktop's program for RTF documents.  Programs start from an argument
// list, never through a shell.
//
// Merged documents carry the worker's data, so they live in a folder of the
// user's own (<temporary folder>/QsRemu-<user>, owner-only).  With
// [Config] DelFile on (the default) they are deleted when the program ends,
// not a few seconds after the word processor started, which a slow word
// processor might not have read by then; whatever a stopped run left there
// is cleared at the next start.
#pragma once

#include <functional>
#include <string>

namespace qsr {

// The window a document is shown for: minimised while the document is
// merged and handed to the word processor, then put back as it was (also
// when the merge fails).  Empty functions leave it alone.
struct VentanaDoc {
    std::function<void()> minimiza;
    std::function<void()> restaura;
};

// The folder of merged documents (not created).
std::string CarpetaDocsTemporales();

// A path for a new merged document in that folder (created when missing):
// nombreDoc + ".rtf", or prefijo + the time as "hhmms" (hour and minute
// with two digits, the seconds' first digit; at 10:23:45, "10234") +
// ".rtf".  A name already taken gets a suffix, so a second document never
// replaces the first.  Empty, after telling why, when the folder cannot be
// made.
std::string NombreDocTemporal(const std::string& prefijo, const std::string& nombreDoc);

// True when the word processor's program (a command line: its first
// argument, a path or a program on PATH) exists; otherwise the warning
// "Defina el procesador de texto, utilizando el ítem del menú." and false.
bool ChkProcTexto(const std::string& programa);

// The template carpeta + archivo merged into a new document and opened;
// true when the document was handed to a program.
bool PrtRTFDoc(const std::string& carpeta, const std::string& archivo, const std::string& prefijo,
               const std::string& nombreDoc, const VentanaDoc& ventana = {});
// The template merged into salida and opened.  When the word processor is
// unknown the desktop's RTF association is looked up again first; without
// one nothing is written.  The document goes first to the desktop's way of
// opening it (OpenWithApp), and to the clerk's word processor when that
// fails; a word processor the clerk chose where the desktop has none for RTF
// takes it directly.  With bDel the document is deleted at exit.
bool PrtRTF(const std::string& plantilla, const std::string& salida, bool bDel, const VentanaDoc& ventana = {});

// Sets the word processor the clerk chose: it opens the documents from now
// on and is kept in [Config] Word.  An empty path changes nothing (false).
bool DefineProcesadorTexto(const std::string& programa);

// At exit: deletes this run's documents.  At start: deletes what earlier
// runs left in the folder (files older than antesDe, a time_t).  The number
// deleted.
int BorraDocsTemporales();
int LimpiaDocsTemporales(long long antesDe);

}  // namespace qsr
