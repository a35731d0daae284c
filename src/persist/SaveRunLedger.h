#pragma once
// What a save run wrote, product by product: the products it is going to
// write (in order), and for each whether its product row and its
// calculation record were committed, and whether the purge of the 90 000
// promotion rows ran. Every write commits on its own, so when the run stops
// on an error the person is told exactly what is in the database.
#include <set>
#include <string>
#include <vector>

namespace persist {

class SaveRunLedger {
 public:
  // A product the run is going to write (repeats are kept once).
  void plan(long long code);
  void productWritten(long long code);
  void recordWritten(long long code);
  // A write whose commit was sent but whose answer never came (the
  // connection dropped), and that reading back after reconnecting could not
  // settle: it may or may not be in the database.
  void productUnknown(long long code);
  void recordUnknown(long long code);
  void purgeDone() { purged_ = true; }

  // The lines told after the error's own message, e.g.
  //   Gravação interrompida na loja TABRELIO.
  //   Gravados (produto e cálculo): 1234567, 5234567
  //   Gravado só o produto, sem o registro de cálculo: 6234567
  //   Gravado só o registro de cálculo, sem o produto: 7234567
  //   Não gravados: 8234567, 9234567
  //   Pode ter sido gravado (a resposta do servidor se perdeu): 7234567 (registro de cálculo)
  //   Retirada das tabelas 90000: não feita
  //   Repita a gravação (F5) para completar.
  // A group without products is left out. A write not made (the product
  // rows kept by the out-of-state save, an empty table code) counts as not
  // written.
  std::string report(const std::string& store) const;
  // The codes whose product row or calculation record was written.
  std::set<long long> written() const;

 private:
  struct Product {
    long long code;
    bool product = false;
    bool record = false;
    bool productUnknown = false;
    bool recordUnknown = false;
  };
  Product& entry(long long code);
  std::vector<Product> products_;
  bool purged_ = false;
};

}  // namespace persist
