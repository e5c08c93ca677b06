// ZIP archives over libzip (see ZipArchive.h).
#include "common/ZipArchive.h"

#include <zip.h>

#include <filesystem>

namespace qsr {

namespace {

namespace fs = std::filesystem;

// The entry's name: its path from the root when it lies inside it, else
// its file name; never absolute and never climbing out with "..".
std::string NombreEntrada(const std::string& archivo, const std::string& raiz) {
    const fs::path p = fs::path(archivo).lexically_normal();
    if (!raiz.empty()) {
        const fs::path rel = p.lexically_relative(fs::path(raiz).lexically_normal());
        if (!rel.empty() && rel.is_relative() && *rel.begin() != "..") return rel.generic_string();
    }
    return p.filename().string();
}

}  // namespace

int32_t ZipArchive(const std::string& zipFile, int32_t cuenta, const std::vector<std::string>& archivos,
                   const ZipOpciones& opciones, int32_t* errorSistema) {
    if (errorSistema) *errorSistema = 0;
    if (opciones.nivel < '0' || opciones.nivel > '9' || cuenta < 1 ||
        static_cast<size_t>(cuenta) > archivos.size())
        return kZipOpcionesRechazadas;

    auto falla = [&](zip_error_t* err) {
        if (errorSistema) *errorSistema = zip_error_code_system(err);
        const int32_t code = zip_error_code_zip(err);
        return code > 0 ? code : ZIP_ER_INTERNAL;
    };

    int code = 0;
    zip_t* za = zip_open(zipFile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        const int32_t r = falla(&err);
        zip_error_fini(&err);
        return r;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        const std::string& archivo = archivos[static_cast<size_t>(i)];
        zip_source_t* src = zip_source_file(za, archivo.c_str(), 0, -1);
        const std::string nombre = NombreEntrada(archivo, opciones.raiz);
        const zip_int64_t idx =
            src ? zip_file_add(za, nombre.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (src) zip_source_free(src);
            const int32_t r = falla(zip_get_error(za));
            zip_discard(za);
            return r;
        }
        const int32_t nivel = opciones.nivel - '0';
        zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), nivel == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(nivel));
    }
    // The files are read here; one that vanished or cannot be read fails
    // the whole archive.
    if (zip_close(za) != 0) {
        const int32_t r = falla(zip_get_error(za));
        zip_discard(za);
        return r;
    }
    return 0;
}

}  // namespace qsr
