// CEngineBrowser: the browser of the engine module, a Qt WebEngine view with its page filling
// the browser widget.
#pragma once

#include "platform/WebBrowser.h"

class CWebBrowserPage;
class QWebEngineView;

class CEngineBrowser : public CWebBrowser {
public:
    explicit CEngineBrowser(QWidget* parent);
    ~CEngineBrowser() override;

    void Navigate(const QUrl& url) override;
    QUrl GetUrl() const override;
    QUrl GetRequestedUrl() const override;
    QString GetTitle() const override;
    void Reload(bool bypassCache) override;
    void RunJavaScript(const QString& script,
                       std::function<void(const QVariant& result)> done) override;
    void MeasureBody(std::function<void(QSize size)> done) override;
    void ScrollWindowTo(int x, int y) override;
    QPointF GetScrollPosition() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page that takes a new window the page asked for, or null to refuse it.
    CWebBrowserPage* TakeNewWindow();

    QWebEngineView* m_pView;
    CWebBrowserPage* m_pPage;
};
