// Another clerk on a connection of his own who saves while each box of the
// clerk is up: his save goes through at once when nothing is held while the
// box waits, and fails within a second when the clerk's transaction holds
// the file (embedded engine) or the rows (server) it writes.  The boxes go
// on to the sink in use (the test's RecordingMsgSink answers them).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/Msg.h"
#include "db/DbEngine.h"
#include "db/DbSession.h"

namespace qsr::test {

class OtroMientrasCaja : public MsgSink {
public:
    // sql, with its values p, is the other clerk's save, run on a new
    // connection to db's database while each box is up.
    OtroMientrasCaja(const DbRef& db, std::string sql, DbParams p = {})
        : anterior_(GetMsgSink()), sql_(std::move(sql)), p_(std::move(p)) {
        DbOpenOptions opt;
        opt.connect = db->Connect();
        otra_ = OpenDatabase(db->Name(), opt);
        otra_->Execute(DbDialect(db) == 2 ? "SET lock_timeout = '1s'" : "PRAGMA busy_timeout = 1000", {});
        SetMsgSink(this);
    }
    ~OtroMientrasCaja() override {
        SetMsgSink(&anterior_);
        if (otra_) otra_->Close();
    }
    OtroMientrasCaja(const OtroMientrasCaja&) = delete;
    OtroMientrasCaja& operator=(const OtroMientrasCaja&) = delete;

    struct Caja {
        std::string texto;
        bool paso = false;   // the other clerk's save went through
        std::string falla;   // why it did not
    };
    std::vector<Caja> cajas;

    // Every box so far let the other clerk save; a message naming the one
    // that did not.
    std::string Retenidas() const {
        std::string s;
        for (const Caja& c : cajas)
            if (!c.paso) s += "held while up: \"" + c.texto + "\" (" + c.falla + ")\n";
        return s;
    }

    void Beep(int32_t kind) override { anterior_.Beep(kind); }
    int16_t Show(const std::string& texto, int32_t estilo) override {
        Caja c;
        c.texto = texto;
        try {
            otra_->Execute(sql_, p_);
            c.paso = true;
        } catch (const std::exception& e) {
            c.falla = e.what();
        }
        cajas.push_back(std::move(c));
        return anterior_.Show(texto, estilo);
    }

private:
    MsgSink& anterior_;
    std::string sql_;
    DbParams p_;
    DbRef otra_;
};

}  // namespace qsr::test
