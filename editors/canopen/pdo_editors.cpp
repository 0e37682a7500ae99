/*
 * TDefine_PDO gives one PDO_Frame_State both to PDO_Config, whose hooks fill it at each show, and
 * to its own State, which SL() reads. Each subclass creates a fresh state.
 */
#include "editors/canopen/pdo_editors.h"

TDefine_PDO::TDefine_PDO(PDO_Kind kind, std::shared_ptr<PDO_Frame_State> state, QWidget* parent)
    : TGrid_Editor(PDO_Config(kind, state), parent)
    , State(std::move(state))
{
    setObjectName(kind == PDO_Kind::Transmit ? QStringLiteral("FDefine_TPDO") : QStringLiteral("FDefine_RPDO"));
}

TFDefine_TPDO::TFDefine_TPDO(QWidget* parent)
    : TDefine_PDO(PDO_Kind::Transmit, std::make_shared<PDO_Frame_State>(), parent)
{
}

TFDefine_RPDO::TFDefine_RPDO(QWidget* parent)
    : TDefine_PDO(PDO_Kind::Receive, std::make_shared<PDO_Frame_State>(), parent)
{
}
