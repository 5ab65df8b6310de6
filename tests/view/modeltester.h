// Qt's model tester watches every table model a test reaches, for the
// model's whole life: each structural change is checked as it happens.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>

template<typename Model>
Model *watchedModel(Model *model)
{
    if (model && !model->template findChild<QAbstractItemModelTester *>(QString(),
                                                                        Qt::FindDirectChildrenOnly))
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     model);
    return model;
}
