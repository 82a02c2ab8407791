function A(){ parent.TolvexCAI.Send(1); }
function B(){ parent.ClickAnswer(2); }
function C(){ top.system.Show(); }
function D(){ document.TolvexCAI.Go(); }
function E(){ top.course.document.TolvexCAI.Go(); }
function F(){ top.course.Reload(); }
function G(){ top.document.TolvexCAI.Go(); }
