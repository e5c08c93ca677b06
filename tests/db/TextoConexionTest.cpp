// The data server's address read exactly as libpq reads it, or refused
// where it could be read otherwise: each case is checked against libpq's
// own parser and against what the address says, part by part.  A text
// whose value is itself a connection text is refused in either form.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <map>
#include <string>

#include "db/TextoConexion.h"

namespace qsr {
namespace {

using Partes = std::map<std::string, std::string>;

// libpq's own reading of a text; "(ilegible)" when it cannot read it.
Partes SegunLibpq(const std::string& texto) {
    char* queja = nullptr;
    PQconninfoOption* opciones = PQconninfoParse(texto.c_str(), &queja);
    if (queja) PQfreemem(queja);
    if (!opciones) return {{"(ilegible)", ""}};
    Partes partes;
    for (const PQconninfoOption* o = opciones; o->keyword; ++o)
        if (o->val) partes[o->keyword] = o->val;
    PQconninfoFree(opciones);
    return partes;
}

// Each part with "@", ":", "/", "?", "#" and "%" as they stand and
// percent-encoded.  A case taken lists every part the address gives; a
// case refused lists none.
TEST(TextoConexion, AddressIsReadAsLibpqReadsItOrRefused) {
    const struct {
        const char* texto;
        bool tomada;
        Partes partes;
    } casos[] = {
        // The user.
        {"postgresql://an%40a@h/b", true, {{"user", "an@a"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://an@a@h/b", false, {}},
        {"postgresql://an%3Aa@h/b", true, {{"user", "an:a"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://an%2Fa@h/b", true, {{"user", "an/a"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://an?a@h/b", false, {}},
        {"postgresql://an%3Fa@h/b", true, {{"user", "an?a"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://an#a@h/b", false, {}},
        {"postgresql://an%23a@h/b", true, {{"user", "an#a"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://an%25a@h/b", true, {{"user", "an%a"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://an%a@h/b", false, {}},
        // The password.
        {"postgresql://ana:s3c%40r%3Aeto9@h/b", true,
         {{"user", "ana"}, {"password", "s3c@r:eto9"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://ana:s3c@r@h/b", false, {}},
        {"postgresql://ana:r:eto9@h/b", true, {{"user", "ana"}, {"password", "r:eto9"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://ana:ab/c@h/b", false, {}},
        {"postgresql://ana:12/c@h/b", false, {}},  // libpq: server "ana", port 12, base "c@h/b"
        {"postgresql://ana:ab%2Fc@h/b", true, {{"user", "ana"}, {"password", "ab/c"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://ana:pa?ss@h/b", false, {}},
        {"postgresql://ana:a?b@c/d@h/b", false, {}},  // libpq: server "c", base "d@h/b"
        {"postgresql://ana:12?application_name=x@h", false, {}},
        {"postgresql://ana:pa%3Fss@h/b", true, {{"user", "ana"}, {"password", "pa?ss"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://ana:pa#ss@h/b", false, {}},
        {"postgresql://ana:pa%23ss@h/b", true, {{"user", "ana"}, {"password", "pa#ss"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://ana:pa%25ss@h/b", true, {{"user", "ana"}, {"password", "pa%ss"}, {"host", "h"}, {"dbname", "b"}}},
        {"postgresql://ana:pa%zz@h/b", false, {}},
        {"postgresql://:clave@h", true, {{"password", "clave"}, {"host", "h"}}},
        // The server and its port.
        {"postgresql://ana@h@x/b", false, {}},
        {"postgresql://[::1]:5432/b", true, {{"host", "::1"}, {"port", "5432"}, {"dbname", "b"}}},
        {"postgresql://::1/b", false, {}},
        {"postgresql://%2Fvar%2Frun%2Fpostgresql/b", true, {{"host", "/var/run/postgresql"}, {"dbname", "b"}}},
        {"postgresql://%68ost/b", true, {{"host", "host"}, {"dbname", "b"}}},
        {"postgresql://h#x/b", false, {}},
        {"postgresql://uno:5432,dos:5433/b", true, {{"host", "uno,dos"}, {"port", "5432,5433"}, {"dbname", "b"}}},
        {"postgresql://uno,dos:5433/b", true, {{"host", "uno,dos"}, {"port", ",5433"}, {"dbname", "b"}}},
        {"postgresql://h:5432?dbname=b", true, {{"host", "h"}, {"port", "5432"}, {"dbname", "b"}}},
        {"postgresql://h:54:32/b", false, {}},
        {"postgresql://h:5432#/b", false, {}},
        {"postgresql://h:%35432/b", false, {}},
        {"postgresql://h:cinco/b", false, {}},
        {"postgresql://h:5432@x/b", true, {{"user", "h"}, {"password", "5432"}, {"host", "x"}, {"dbname", "b"}}},
        // The base.
        {"postgresql://h/b@x", true, {{"host", "h"}, {"dbname", "b@x"}}},
        {"postgresql://ana@h/b@x", true, {{"user", "ana"}, {"host", "h"}, {"dbname", "b@x"}}},
        {"postgresql://h:5432/b@x", false, {}},  // or user "h" with a password "5432/b"
        {"postgresql://ana:clave@h/b@x", false, {}},
        {"postgresql://h:5432/b%40x", true, {{"host", "h"}, {"port", "5432"}, {"dbname", "b@x"}}},
        {"postgresql://h/b:x", true, {{"host", "h"}, {"dbname", "b:x"}}},
        {"postgresql://h/b/x", true, {{"host", "h"}, {"dbname", "b/x"}}},
        {"postgresql://h/b%2Fx", true, {{"host", "h"}, {"dbname", "b/x"}}},
        {"postgresql://h/b?x", false, {}},
        {"postgresql://h/b%3Fx", true, {{"host", "h"}, {"dbname", "b?x"}}},
        {"postgresql://h/b#x", false, {}},
        {"postgresql://h/b%23x", true, {{"host", "h"}, {"dbname", "b#x"}}},
        {"postgresql://h/b%25x", true, {{"host", "h"}, {"dbname", "b%x"}}},
        // The query's keywords.
        {"postgresql://h/b?application_name=a@c", true, {{"host", "h"}, {"dbname", "b"}, {"application_name", "a@c"}}},
        {"postgresql://h?application_name=a@c", false, {}},  // libpq: user "h?application_name=a"
        {"postgresql://h:5432/b?application_name=a@c", false, {}},
        {"postgresql://h:5432/b?application_name=a%40c", true,
         {{"host", "h"}, {"port", "5432"}, {"dbname", "b"}, {"application_name", "a@c"}}},
        {"postgresql://h/b?application_name=a:c", true, {{"host", "h"}, {"dbname", "b"}, {"application_name", "a:c"}}},
        {"postgresql://h/b?sslrootcert=/etc/ca.pem", true,
         {{"host", "h"}, {"dbname", "b"}, {"sslrootcert", "/etc/ca.pem"}}},
        {"postgresql://h/b?application_name=a?c", true, {{"host", "h"}, {"dbname", "b"}, {"application_name", "a?c"}}},
        {"postgresql://h/b?application_name=a#c", false, {}},
        {"postgresql://h/b?application_name=a%23c", true,
         {{"host", "h"}, {"dbname", "b"}, {"application_name", "a#c"}}},
        {"postgresql://h/b?application_name=a%26c&sslmode=require", true,
         {{"host", "h"}, {"dbname", "b"}, {"application_name", "a&c"}, {"sslmode", "require"}}},
        {"postgresql://h/b?ssl=true", true, {{"host", "h"}, {"dbname", "b"}, {"sslmode", "require"}}},
        {"postgresql://h/b?dbname=otra", true, {{"host", "h"}, {"dbname", "otra"}}},
        {"postgresql://h/b?application_name", false, {}},
        {"postgres://ana@servidor/qsremu", true, {{"user", "ana"}, {"host", "servidor"}, {"dbname", "qsremu"}}},
        // A user with a "/" or "?" as it stands: the password would be read
        // into the base or a value.
        {"postgresql://qs/ana:s3creta@h:5432/b", false, {}},  // libpq: server "qs", base "ana:s3creta@h:5432/b"
        {"postgresql://qs/b?application_name=ana:s3creta@h", false, {}},
        // Neither value holds a ":" and then an "@": only the address, read
        // by its own rules, shows the password taken apart.
        {"postgresql://qs/ana:cl?options=x@servidor", false, {}},  // libpq: base "ana:cl", options "x@servidor"
        {"postgresql://qs/ana:12?host=ab@servidor", false, {}},   // libpq: base "ana:12", server "ab@servidor"
        // A value that is itself a connection text.
        {"postgresql://h/postgresql%3A%2F%2Fana%3As3creta%40x", false, {}},
        {"postgresql://h/b?dbname=user%3Dana%20password%3Ds3creta", false, {}},
        // libpq's keywords: read as they are written.
        {"host=h port=5432 password='a@b:c/d?e#f%'", true,
         {{"host", "h"}, {"port", "5432"}, {"password", "a@b:c/d?e#f%"}}},
        {"host=h password=postgresql://a@b", true, {{"host", "h"}, {"password", "postgresql://a@b"}}},
        // A base's name libpq would expand as a connection text, or any
        // value written as an address.
        {"host=h dbname=postgresql://ana:s3creta@x/b", false, {}},
        {"host=h dbname=postgres://ana:s3creta@x/b", false, {}},
        {"host=h dbname='user=ana password=s3creta'", false, {}},
        {"host=h dbname=b user=' POSTGRESQL://ana:s3creta@x'", false, {}},
        // A value under a keyword that is not a password's holding, percent-
        // decoded, a ":" and later an "@": a user and password written
        // before a server, which libpq reads into the server, the user, the
        // base or another value.
        {"postgresql://qs/remu:s3creta%40host/base", false, {}},  // libpq: base "remu:s3creta@host/base"
        {"host=ana:s3creta@host dbname=b", false, {}},
        {"user=ana:s3creta@x host=h", false, {}},
        {"dbname=remu:s3creta@h host=h", false, {}},
        {"postgresql://host/base?host=ana:s3creta%40h", false, {}},
        {"host=ana%3As3creta%40h dbname=b", false, {}},
        {"host=h options='-c x=ana:s3creta@h'", false, {}},
        {"host=h application_name=ana:s3creta@h", false, {}},
        {"host=h service=ana:s3creta@h", false, {}},
        {"host=h sslrootcert=ana:s3creta%zz@h", false, {}},
        {"postgresql://h/b?application_name=ana%3As3creta%2540h", false, {}},  // libpq: "ana:s3creta%40h"
        // Near misses: a ":" with no "@" after it, an "@" with no ":" before
        // it, a "%" that begins no "%XX", both in a password.
        {"host=h application_name=a:b", true, {{"host", "h"}, {"application_name", "a:b"}}},
        {"host=h dbname=b@x", true, {{"host", "h"}, {"dbname", "b@x"}}},
        {"host=h application_name=a@b:c", true, {{"host", "h"}, {"application_name", "a@b:c"}}},
        {"host=h application_name=a%3Ab%4", true, {{"host", "h"}, {"application_name", "a%3Ab%4"}}},
        {"host=h application_name=a%40b%3Ac", true, {{"host", "h"}, {"application_name", "a%40b%3Ac"}}},
        {"host=::1 dbname=b", true, {{"host", "::1"}, {"dbname", "b"}}},
        {"host=h sslpassword='a:b@c'", true, {{"host", "h"}, {"sslpassword", "a:b@c"}}},
        {"postgresql://ana:s3c%3Ar%40eto@h/b", true,
         {{"user", "ana"}, {"password", "s3c:r@eto"}, {"host", "h"}, {"dbname", "b"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ParesConexion pares;
        const bool tomada = LeeTextoConexion(c.texto, pares);
        EXPECT_EQ(tomada, c.tomada);
        if (!tomada) {
            EXPECT_TRUE(pares.empty());
            continue;
        }
        Partes leidas;
        for (const auto& [palabra, valor] : pares) leidas[palabra] = valor;
        EXPECT_EQ(leidas, c.partes);
        EXPECT_EQ(leidas, SegunLibpq(c.texto));
    }
}

// The rule alone, as the check of the settings file's mode asks it: a value
// under a keyword that is not a password's, percent-decoded, with a ":"
// followed later by an "@".
TEST(TextoConexion, AValueThatIsNoPasswordsWithAColonThenAnAtMayHoldOne) {
    const struct {
        const char* texto;
        bool clave;
    } casos[] = {
        {"postgresql://qs/remu:s3creta%40host/base", true},
        {"host=ana:s3creta@host dbname=b", true},
        {"user=ana:s3creta@x host=h", true},
        {"dbname=remu:s3creta@h host=h", true},
        {"postgresql://host/base?host=ana:s3creta%40h", true},
        {"host=ana%3As3creta%40h", true},
        {"postgresql://qs/ana:s3creta@h:5432/b", true},
        {"host=h password='a:b@c'", false},
        {"postgresql://ana:s3c%3Ar%40eto@h/b", false},
        {"host=h application_name=a@b:c dbname=x:y", false},
        {"host=h dbname='user=ana password=s3creta'", false},
        {"host=ana:s3creta@h password='", false},  // libpq cannot read it
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ClaveEnOtroValor(c.texto), c.clave);
    }
}

}  // namespace
}  // namespace qsr
