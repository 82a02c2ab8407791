function A(){ top.document.TolvexCAI.Send(1); }
function B(){ top.yelvo.course.ClickAnswer(2); }
function C(){ top.yelvo.system.Show(); }
function D(){ top.document.TolvexCAI.Go(); }
function E(){ top.document.TolvexCAI.Go(); }
function F(){ top.yelvo.course.Reload(); }
function G(){ top.document.TolvexCAI.Go(); }
