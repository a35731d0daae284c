#pragma once
// The methods of TFormPrincipal whose behaviour lives in a folder above
// workspace/, listed once, one list per subsystem. From these lists come the
// subsystem's interface (WindowSubsystems.h), the window's methods that hand
// the window to it (declared in TFormPrincipal.h, defined in
// SubsystemMethods.cpp), the binding of its event handlers by name
// (TFormPrincipal.cpp) and each subsystem's implementation of its interface
// over the free functions of the same names in its folder
// (PRELVANTO_IMPLEMENT_DELEGATE below). A new handler is an entry here and
// its free function in the subsystem's folder.
//
// Each entry names the subsystem (its member of WindowSubsystems) first:
//   X(S, METHOD, Ret, Name, (params), (args))
//       the window's `Ret Name(params)`, the subsystem's
//       `Ret Name(TFormPrincipal& mainWindow, params)`;
//   X(S, FUNCTION, Ret, Name, (params), (args))
//       the same without the window;
//   X(S, HANDLER, Name)
//       the window's event handler `void Name(ui::Control& Sender)`, bound
//       under its name; the subsystem's `void Name(TFormPrincipal&)`;
//   X(S, OPERATION, Ret, Name, (params), (args))
//       only the subsystem's `Ret Name(TFormPrincipal& mainWindow, params)`,
//       which the routes reach;
//   X(S, ROUTE, Handler, (params), Operation, (args))
//       the window's event handler `void Handler(params)`, bound under its
//       name, calling the subsystem's Operation with the window and args.
// `args` names the parameters of `params` (of the handler's, for a route)
// in the order the subsystem takes them.

// The folder whose free functions implement each subsystem.
#define PRELVANTO_FOLDER_OF_events plugin
#define PRELVANTO_FOLDER_OF_promotions promotions
#define PRELVANTO_FOLDER_OF_saving persist
#define PRELVANTO_FOLDER_OF_pricing pricing
#define PRELVANTO_FOLDER_OF_batch batch

// The window's own events and its error report (plugin/).
#define PRELVANTO_WINDOW_EVENTS(X)                                                     \
  X(events, METHOD, void, FormCreate, (), ())                                          \
  X(events, METHOD, void, FormActivate, (), ())                                        \
  X(events, METHOD, void, FormClose, (), ())                                           \
  X(events, HANDLER, eRodapeClick)                                                     \
  X(events, METHOD, void, TratarErro, (const std::exception& e), (e))

// The promotion panel, the flags dialog, the promotion codes and the product
// switches (promotions/).
#define PRELVANTO_WINDOW_PROMOTIONS(X)                                                                                \
  /* The promotion row of the loaded product's reference code. */                                                     \
  X(promotions, METHOD, void, CarregarPromocoes, (), ())                                                              \
  X(promotions, METHOD, void, DesativarPromocoes, (), ())                                                             \
  X(promotions, METHOD, void, AtivarPromocoes, (), ())                                                                \
  /* The click on the box of a promotion table. */                                                                    \
  X(promotions, OPERATION, void, tableBoxClick, (const std::string& table), (table))                                  \
  X(promotions, ROUTE, cb50000Click, (ui::Control&), tableBoxClick, ("50000"))                                        \
  X(promotions, ROUTE, cb60000Click, (ui::Control&), tableBoxClick, ("60000"))                                        \
  X(promotions, ROUTE, cb70000Click, (ui::Control&), tableBoxClick, ("70000"))                                        \
  X(promotions, ROUTE, cb80000Click, (ui::Control&), tableBoxClick, ("80000"))                                        \
  X(promotions, ROUTE, cb90000Click, (ui::Control&), tableBoxClick, ("90000"))                                        \
  /* A mouse press on any table's box. */                                                                             \
  X(promotions, OPERATION, void, tableBoxMouseDown, (), ())                                                           \
  X(promotions, ROUTE, cb50000MouseDown, (ui::Control&, ui::MouseButton, ui::Shift, int, int), tableBoxMouseDown, ()) \
  X(promotions, ROUTE, cb60000MouseDown, (ui::Control&, ui::MouseButton, ui::Shift, int, int), tableBoxMouseDown, ()) \
  X(promotions, ROUTE, cb70000MouseDown, (ui::Control&, ui::MouseButton, ui::Shift, int, int), tableBoxMouseDown, ()) \
  X(promotions, ROUTE, cb80000MouseDown, (ui::Control&, ui::MouseButton, ui::Shift, int, int), tableBoxMouseDown, ()) \
  X(promotions, ROUTE, cb90000MouseDown, (ui::Control&, ui::MouseButton, ui::Shift, int, int), tableBoxMouseDown, ()) \
  /* The click on a code label of the promotion row or of a footer block. */                                          \
  X(promotions, OPERATION, void, codeLabelClick, (ui::Control & label), (label))                                      \
  X(promotions, ROUTE, Label84Click, (ui::Control & Sender), codeLabelClick, (Sender))                                \
  X(promotions, ROUTE, Label90Click, (ui::Control & Sender), codeLabelClick, (Sender))                                \
  X(promotions, ROUTE, Label106Click, (ui::Control & Sender), codeLabelClick, (Sender))                               \
  X(promotions, ROUTE, Label118Click, (ui::Control & Sender), codeLabelClick, (Sender))                               \
  X(promotions, ROUTE, Label121Click, (ui::Control & Sender), codeLabelClick, (Sender))                               \
  /* Flags, promotion codes and switches. */                                                                          \
  X(promotions, HANDLER, btFlagsClick)                                                                                \
  X(promotions, HANDLER, ePromoNumericaExit)                                                                          \
  X(promotions, HANDLER, ePromoComissaoExit)                                                                          \
  X(promotions, OPERATION, void, ePromoComissaoKeyPress, (ui::Control & sender, char32_t& key), (sender, key))        \
  X(promotions, ROUTE, ePromoComissaoKeyPress, (ui::Control & Sender, char32_t& Key), ePromoComissaoKeyPress,         \
    (Sender, Key))                                                                                                    \
  X(promotions, HANDLER, eECommerceClick)                                                                             \
  X(promotions, HANDLER, eAutomaticoClick)

// The save run, its undo and the quantity breaks (persist/).
#define PRELVANTO_WINDOW_SAVING(X)                                                                  \
  X(saving, METHOD, workspace::SaveOutcome, GravarCalculo, (), ())                                  \
  X(saving, HANDLER, btGravarClick)                                                                 \
  /* "Desfazer último cálculo" (F11 and btDesfazer): puts back what the last */                   \
  /* save of this window wrote, where it still stands. */                                           \
  X(saving, METHOD, void, UndoLastCalculation, (), ())                                              \
  X(saving, ROUTE, btDesfazerClick, (ui::Control&), UndoLastCalculation, ())                        \
  /* Leaving the last field of a quantity group writes the group. */                                \
  X(saving, HANDLER, eQde503Exit)                                                                   \
  X(saving, HANDLER, eQde60Exit)                                                                    \
  X(saving, HANDLER, eQde704Exit)                                                                   \
  X(saving, HANDLER, eQde80Exit)                                                                    \
  /* Key handler of the nine quantity fields: Enter moves on. */                                    \
  X(saving, OPERATION, void, eQde501KeyPress, (ui::Control & sender, char32_t& key), (sender, key)) \
  X(saving, ROUTE, eQde501KeyPress, (ui::Control & Sender, char32_t& Key), eQde501KeyPress, (Sender, Key))

// The calculation sheet and the handlers of the price and rate fields
// (pricing/).
#define PRELVANTO_WINDOW_PRICING(X)                                                                           \
  X(pricing, METHOD, void, CalcularPrecos, (), ())                                                            \
  X(pricing, METHOD, void, HabilitarPrecos, (), ())                                                           \
  X(pricing, METHOD, void, CalcularLucroBalcao, (), ())                                                       \
  X(pricing, FUNCTION, double, CalcularMargem, (double preco, double custo), (preco, custo))                  \
  /* Derives the other five prices from VlCalculado2 (exit of VlCalculado2). */                               \
  X(pricing, METHOD, void, CalcularPrecosDerivados, (), ())                                                   \
  /* Output cost at another price under a price table ("NORMAL", "50000" ... */                               \
  /* "90000"), unrounded; writes nothing, locks eDespesas. */                                                 \
  X(pricing, METHOD, double, CalcularCustoTabela, (const std::string& tabela, double preco), (tabela, preco)) \
  /* Expense percentage of a price table; locks eDespesas. */                                                 \
  X(pricing, METHOD, double, DespesaTabela, (const std::string& tabela), (tabela))                            \
  /* Commission percentage of a code for the product's name and class. */                                     \
  X(pricing, FUNCTION, double, CalcularComissao,                                                              \
    (long long codigo, const std::string& nome, const std::string& classe), (codigo, nome, classe))           \
  /* Locking a rate field: read-only, grey, no tab stop; unlocking undoes it. */                              \
  X(pricing, FUNCTION, void, TravarCampo, (ui::Control & fieldName), (fieldName))                             \
  X(pricing, FUNCTION, void, LiberarCampo, (ui::Control & fieldName), (fieldName))                            \
  /* Leaving a purchase or rate field that has no handler of its own: eNF */                                  \
  /* (also eDolarEntrada), ePedido (also eDolarEntradaCalculado), and */                                      \
  /* ePIS_Entrada, eCofins_Entrada, eFrete, eValorFabrica, eFilial, eCAT, */                                  \
  /* ePIS_Saida, eCofins_Saida, ePREVIDENCIA, eCusto and eLucro. */                                           \
  X(pricing, OPERATION, void, editedFieldExit, (), ())                                                        \
  X(pricing, ROUTE, eNFExit, (ui::Control&), editedFieldExit, ())                                             \
  X(pricing, ROUTE, ePedidoExit, (ui::Control&), editedFieldExit, ())                                         \
  X(pricing, ROUTE, ePIS_EntradaExit, (ui::Control&), editedFieldExit, ())                                    \
  X(pricing, HANDLER, eIPI_EntradaEnter)                                                                      \
  X(pricing, HANDLER, eIPI_EntradaExit)                                                                       \
  X(pricing, HANDLER, eSubstituicaoEnter)                                                                     \
  X(pricing, HANDLER, eSubstituicaoExit)                                                                      \
  X(pricing, HANDLER, eICMS_EntradaEnter)                                                                     \
  X(pricing, HANDLER, eICMS_EntradaExit)                                                                      \
  X(pricing, HANDLER, eFreteEnter)                                                                            \
  X(pricing, HANDLER, eICMS_SaidaEnter)                                                                       \
  X(pricing, HANDLER, eICMS_SaidaExit)                                                                        \
  X(pricing, HANDLER, eDataEntradaEnter)                                                                      \
  X(pricing, HANDLER, VlCalculado2Exit)                                                                       \
  /* Enter in "Margem desejada %": the 30-day price for the margin typed */                                   \
  /* (pricing/TargetMargin.h); a box says why when none is applied. */                                        \
  X(pricing, OPERATION, void, eMargemDesejadaKeyPress, (char32_t& key), (key))                                \
  X(pricing, ROUTE, eMargemDesejadaKeyPress, (ui::Control&, char32_t& Key), eMargemDesejadaKeyPress, (Key))   \
  /* "Todas as lojas (F7)": the purchase typed at every store side by side */                                 \
  /* (pricing/TFormLojas.h), read-only; a box when no product is loaded. */                                   \
  X(pricing, METHOD, void, CompararStores, (), ())                                                            \
  X(pricing, ROUTE, btLojasClick, (ui::Control&), CompararStores, ())                                         \
  /* Also eDifBalcao2. */                                                                                     \
  X(pricing, HANDLER, VlBalcao6Enter)                                                                         \
  /* Also VlBalcao5, VlBalcao6. */                                                                            \
  X(pricing, HANDLER, eCustoChange)                                                                           \
  /* The change of the calculated prices against "Atual" */                                                   \
  /* (pricing/PriceChange.h), on a change of VlCalculado1..4 and of the six */                                \
  /* current prices. */                                                                                       \
  X(pricing, OPERATION, void, showPriceChanges, (), ())                                                       \
  X(pricing, ROUTE, VlCalculado1Change, (ui::Control&), showPriceChanges, ())                                 \
  X(pricing, HANDLER, chForaClick)

// The batch run (batch/).
#define PRELVANTO_WINDOW_BATCH(X)                     \
  X(batch, OPERATION, void, CalculateInBatch, (), ()) \
  X(batch, ROUTE, Button5Click, (ui::Control&), CalculateInBatch, ())

// Every list, for what is made from all of them.
#define PRELVANTO_WINDOW_DELEGATES(X) \
  PRELVANTO_WINDOW_EVENTS(X)          \
  PRELVANTO_WINDOW_PROMOTIONS(X)      \
  PRELVANTO_WINDOW_SAVING(X)          \
  PRELVANTO_WINDOW_PRICING(X)         \
  PRELVANTO_WINDOW_BATCH(X)

// A parameter list and an argument list with the window put first.
#define PRELVANTO_WITH_WINDOW(...) (::workspace::TFormPrincipal & mainWindow __VA_OPT__(, ) __VA_ARGS__)
#define PRELVANTO_WITH_WINDOW_ARG(...) (mainWindow __VA_OPT__(, ) __VA_ARGS__)

// Inside the class that implements a subsystem's interface: each operation
// of the list calls the free function of the same name in the subsystem's
// folder, as in `PRELVANTO_WINDOW_PRICING(PRELVANTO_IMPLEMENT_DELEGATE)`.
#define PRELVANTO_IMPLEMENT_DELEGATE(S, Kind, ...) PRELVANTO_IMPLEMENT_##Kind(PRELVANTO_FOLDER_OF_##S, __VA_ARGS__)
#define PRELVANTO_IMPLEMENT_METHOD(Folder, Ret, Name, Params, Args) \
  Ret Name PRELVANTO_WITH_WINDOW Params const override { return ::Folder::Name PRELVANTO_WITH_WINDOW_ARG Args; }
#define PRELVANTO_IMPLEMENT_FUNCTION(Folder, Ret, Name, Params, Args) \
  Ret Name Params const override { return ::Folder::Name Args; }
#define PRELVANTO_IMPLEMENT_HANDLER(Folder, Name) \
  void Name(::workspace::TFormPrincipal& mainWindow) const override { ::Folder::Name(mainWindow); }
#define PRELVANTO_IMPLEMENT_OPERATION PRELVANTO_IMPLEMENT_METHOD
#define PRELVANTO_IMPLEMENT_ROUTE(...)
