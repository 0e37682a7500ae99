#pragma once
// The converter models: their codes (values of Device_Model) and the one table of what the
// configurator keeps per model, with its lookups. Constants every layer may name; nothing here
// depends on the model a build is made for.

#include <QString>

#include <array>
#include <cstddef>

// Model codes (values of Device_Model).
enum : int {
    MODEL_PELMO = 0,
    MODEL_BRELIX = 1,
    MODEL_DASKEL = 2,
    MODEL_MIRKEL = 3,
    MODEL_VENDRA = 4,
    MODEL_KALVO = 5,
    MODEL_GARVO = 6,
    MODEL_LUNTAR = 7,
    MODEL_SULVO = 8,
    MODEL_HESKAR = 9,
    MODEL_COBRIN = 10,
    MODEL_QUIBBO = 1006,
};

// Daskel's data area: its positions, the last NUM_DM1_BYTES_Daskel of them the DM1 alarms' area.
constexpr int NUM_DATA_BYTES_Daskel = 2000;
constexpr int NUM_DM1_BYTES_Daskel = 100;

// One model: its row of the model table.
struct Model_Row {
    int code;                // value of Device_Model
    const char* name;        // "Luntar"
    const char* sw_code;     // software code, shown in every form's title ("SWLuntar")
    const char* description; // "J1939 / Modbus TCP Slave - Converter"
    const char* version;     // the configurator's version for the model, written in every project file
    const char* doc_code;    // document code shown by the about box; nullptr: none
    const char* caption_bus; // what the main window's caption names after "J1939 / "
    int query_model;         // the model whose software code and version the online version query uses
};

// The model table, one row per model. Its order is the order of the model arrays (SW_Codes,
// SW_Descriptions): row i is index i (Model_Index). A new model is a code above and a row here;
// every test that goes over the models takes them from All_Models.
inline constexpr Model_Row Model_Table[] = {
    {MODEL_PELMO, "Pelmo", "SWPelmo", "J1939 / Modbus Slave - Converter", "1.101", "MNPelmo", "Modbus Slave", MODEL_PELMO},
    {MODEL_BRELIX, "Brelix", "SWBrelix", "J1939 / Modbus TCP Slave - Converter", "1.001", "MNBrelix", "Modbus TCP Slave", MODEL_BRELIX},
    {MODEL_DASKEL, "Daskel", "SWDaskel", "J1939 / Modbus TCP Master - Converter", "1.204", "MNDaskel", "Modbus TCP Master", MODEL_DASKEL},
    {MODEL_MIRKEL, "Mirkel", "SWMirkel", "J1939 / Ethernet - Converter", "1.100", "MNMirkel", "Ethernet", MODEL_MIRKEL},
    {MODEL_VENDRA, "Vendra", "SWVendra", "J1939 / CANopen - Converter", "1.100", "MNVendra", "CANopen", MODEL_VENDRA},
    {MODEL_KALVO, "Kalvo", "SWKalvo", "J1939 / Modbus Master - Converter", "1.402", "MNKalvo", "Modbus Master", MODEL_KALVO},
    {MODEL_GARVO, "Garvo", "SWGarvo", "J1939 / CAN - Converter", "1.102", "MNGarvo", "CAN", MODEL_GARVO},
    {MODEL_LUNTAR, "Luntar", "SWLuntar", "J1939 / Modbus TCP Slave - Converter", "3.300", "MNLuntar", "Modbus TCP Slave", MODEL_LUNTAR},
    {MODEL_SULVO, "Sulvo", "SWSulvo", "J1939 / PROFIBUS Slave - Converter", "1.000", "MNSulvo", "PROFIBUS Slave", MODEL_SULVO},
    {MODEL_HESKAR, "Heskar", "SWHeskar", "J1939 / Ethernet - Converter", "2.001", "MNHeskar", "Ethernet", MODEL_HESKAR},
    {MODEL_COBRIN, "Cobrin", "SWCobrin", "J1939 / CAN - Converter", "1.002", "MNCobrin", "CAN", MODEL_COBRIN},
    // Quibbo has no document code, and its version query is Pelmo's.
    {MODEL_QUIBBO, "Quibbo", "SWQuibbo", "J1939 / CAN - Converter", "1.100", nullptr, "CAN", MODEL_PELMO},
};

inline constexpr int Model_Count = int(std::size(Model_Table));

// The model codes in table order.
inline constexpr std::array<int, Model_Count> All_Models = [] {
    std::array<int, Model_Count> codes{};
    for (int i = 0; i < Model_Count; ++i)
        codes[i] = Model_Table[i].code;
    return codes;
}();

// The row of a model; nullptr for a code that is no model.
constexpr const Model_Row* Find_Model(int model)
{
    for (const Model_Row& row : Model_Table) {
        if (row.code == model)
            return &row;
    }
    return nullptr;
}

// Index of a model in the model table (its row), -1 for an unknown code.
constexpr int Model_Index(int model)
{
    const Model_Row* row = Find_Model(model);
    return row ? int(row - Model_Table) : -1;
}

// Model name ("Luntar"); empty for an unknown code.
QString Model_Name(int model);
// Software version of the configurator for a model ("3.300" for Luntar); empty for an unknown code.
QString SW_Version(int model);
// Document code of a model ("MNLuntar"); empty for Quibbo and an unknown code.
QString Doc_Code(int model);
// The model whose software code and version the online version query of a model uses: the
// model itself, Pelmo for Quibbo and for a code that is no model.
int Version_Query_Model(int model);

// One text column of the model table seen as an array of texts: entry i is the text of the
// i-th row taken (every row, or only the rows whose version query is their own). An index
// outside 0..size()-1 gives an empty text.
class Model_Texts {
public:
    constexpr Model_Texts(const char* Model_Row::*column, bool own_query_rows_only = false)
        : column_(column)
        , own_query_only_(own_query_rows_only)
    {
    }
    QString operator[](int index) const;
    int size() const;

private:
    const Model_Row* Row(int index) const;
    const char* Model_Row::*column_;
    bool own_query_only_;
};
