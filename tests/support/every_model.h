#pragma once
// Tests that go over the models take them from the model table (All_Models). A test whose own
// table holds one case or expected value per model checks with Lists_Every_Model that it lists
// every model of the model table once and nothing else, so that a model added to the table
// fails it loudly instead of going unchecked.

#include <QList>

#include <gtest/gtest.h>

// How often a test's table lists a model: once, or once per variant of the model.
enum class Listed { Once, Once_Or_More };

// Success when models holds every code of All_Models (exactly once, or at least once) and no
// other; the failure names the models missing, those listed more than once and those that are
// no model.
testing::AssertionResult Lists_Every_Model(const QList<int>& models, Listed listed = Listed::Once);

// The model field of every case, in order.
template <class Cases>
QList<int> Models_Of(const Cases& cases)
{
    QList<int> models;
    for (const auto& c : cases)
        models << c.model;
    return models;
}
