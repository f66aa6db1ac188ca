// SPDX-License-Identifier: GPL-3.0-or-later
// The planner's model on its own: every edit computes the plan again and marks it modified,
// edits outside the list change nothing, and a failed open or save leaves the plan and the file
// as they were.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "planner/model.h"

namespace quorbit::planner {
namespace {

TEST(PlanModelTest, EditsComputeThePlanAndMarkItModified) {
  PlanModel model;
  model.Reset();
  ASSERT_EQ(model.plan().groups.size(), 1u);
  EXPECT_FALSE(model.modified());
  QSignalSpy changed(&model, &PlanModel::Changed);
  QSignalSpy modified(&model, &PlanModel::ModifiedChanged);

  plans::Group group = PlanModel::NewGroup(2);
  group.count = 3;
  group.start = 100;
  EXPECT_EQ(model.AddGroup(group), 1u);
  EXPECT_TRUE(model.modified());
  EXPECT_EQ(modified.count(), 1);  // once, not on every edit
  EXPECT_EQ(model.computed().devices.size(), 4u + 3u);
  EXPECT_EQ(model.computed().groups[1].start, 100);

  // The same group again, or an index past the list: nothing happens.
  const int before = static_cast<int>(changed.count());
  model.SetGroup(1, group);
  model.SetGroup(7, group);
  model.RemoveGroup(7);
  model.MoveGroup(0, 7);
  model.MoveGroup(1, 1);
  EXPECT_EQ(changed.count(), before);

  model.MoveGroup(0, 1);
  EXPECT_EQ(model.plan().groups[0].start, 100);
  EXPECT_EQ(model.computed().devices.front().first, 100);
  model.RemoveGroup(1);
  model.RemoveGroup(0);
  EXPECT_TRUE(model.plan().groups.empty());
  EXPECT_TRUE(model.computed().devices.empty());
  EXPECT_EQ(model.computed().next_free, std::nullopt);
}

TEST(PlanModelTest, AFailedOpenOrSaveKeepsWhatWasThere) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  PlanModel model;
  model.Reset();
  model.SetName("工地");
  const QString path = folder.filePath(QStringLiteral("工地.qplan.json"));
  EXPECT_EQ(model.Save(path), QString());
  EXPECT_FALSE(model.modified());
  EXPECT_EQ(model.path(), path);

  // A folder that is gone: the message says why, the plan stays modified and names no file.
  model.SetName("改过");
  const QString gone = folder.filePath(QStringLiteral("没有/x.qplan.json"));
  EXPECT_TRUE(model.Save(gone).startsWith(QStringLiteral("保存失败！")));
  EXPECT_TRUE(model.modified());
  EXPECT_EQ(model.path(), path);

  // Whatever the name leads to, a refused open keeps the plan on screen as it was.
  const plans::Plan kept = model.plan();
  QFile broken(folder.filePath(QStringLiteral("坏.json")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("{\"format\": \"quorbit-plan\", \"version\": 1, \"version\": 2}");
  broken.close();
  for (const QString& name : {folder.path(), folder.filePath(QStringLiteral("无.json")),
                              broken.fileName(), QStringLiteral("/dev/zero")}) {
    SCOPED_TRACE(name.toStdString());
    const QString message = model.Open(name);
    EXPECT_TRUE(message.startsWith(name + QStringLiteral("："))) << message.toStdString();
    EXPECT_EQ(model.plan(), kept);
    EXPECT_EQ(model.path(), path);
  }

  // The saved file opens to the plan that was saved, unmodified.
  EXPECT_EQ(model.Open(path), QString());
  EXPECT_EQ(model.plan().name, "工地");
  EXPECT_FALSE(model.modified());
}

}  // namespace
}  // namespace quorbit::planner
