/*
 * Checks the model table at compile time and looks models up in it: each text lookup finds the row
 * by code and gives an empty text for an unknown code or a null column, while Model_Texts walks
 * the rows in table order, optionally skipping rows whose version query is another model's.
 */
#include "ground/model_codes.h"

namespace {
constexpr bool Codes_Are_Unique()
{
    for (int i = 0; i < Model_Count; ++i) {
        // Model_Index returns the first row with a code, so a later duplicate makes its index
        // differ from i.
        if (Model_Index(Model_Table[i].code) != i)
            return false;
    }
    return true;
}

// A row's version query is that of a model whose query is its own.
constexpr bool Queries_Are_Own_Queries()
{
    for (const Model_Row& row : Model_Table) {
        const Model_Row* query = Find_Model(row.query_model);
        if (!query || query->query_model != query->code)
            return false;
    }
    return true;
}

static_assert(Codes_Are_Unique(), "two rows of the model table share a code");
static_assert(Queries_Are_Own_Queries(), "a model's version query must be that of a model that queries for itself");

QString Text(const char* text)
{
    return text ? QString::fromLatin1(text) : QString();
}
} // namespace

QString Model_Name(int model)
{
    const Model_Row* row = Find_Model(model);
    return row ? Text(row->name) : QString();
}

QString SW_Version(int model)
{
    const Model_Row* row = Find_Model(model);
    return row ? Text(row->version) : QString();
}

QString Doc_Code(int model)
{
    const Model_Row* row = Find_Model(model);
    return row ? Text(row->doc_code) : QString();
}

int Version_Query_Model(int model)
{
    const Model_Row* row = Find_Model(model);
    // An unknown code falls back to Pelmo's query.
    return row ? row->query_model : MODEL_PELMO;
}

const Model_Row* Model_Texts::Row(int index) const
{
    if (index < 0)
        return nullptr;
    for (const Model_Row& row : Model_Table) {
        // With own_query_only_ the Quibbo row, whose query is Pelmo's, is skipped, so size() is 11
        // rather than 12.
        if (own_query_only_ && row.query_model != row.code)
            continue;
        if (index-- == 0)
            return &row;
    }
    return nullptr;
}

QString Model_Texts::operator[](int index) const
{
    const Model_Row* row = Row(index);
    return row ? Text(row->*column_) : QString();
}

int Model_Texts::size() const
{
    int n = 0;
    // size() calls Row for each index, walking the table once per row.
    while (Row(n))
        ++n;
    return n;
}
